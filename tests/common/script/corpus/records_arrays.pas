// A record is copied on assignment; a dynamic array of arrays of strings.
type
  TPerson = record
    Name: string;
    Age: Integer;
  end;

var
  a, b: TPerson;
  g: array of array of string;
  i, j: Integer;
begin
  a.Name := 'Ann';
  a.Age := 30;
  b := a;
  b.Name := 'Bob';
  Writeln(a.Name + ' ' + b.Name);
  SetLength(g, 2, 3);
  for i := 0 to High(g) do
    for j := 0 to High(g[i]) do
      g[i][j] := IntToStr(i * 3 + j);
  Writeln(IntToStr(Length(g)) + ',' + IntToStr(Length(g[1])) + ',' + g[0][1]);
end.
