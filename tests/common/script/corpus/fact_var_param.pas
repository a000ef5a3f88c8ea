// Recursion, then a var parameter that doubles the result.
function Fact(n: Integer): Integer;
begin
  if n <= 1 then
    Result := 1
  else
    Result := n * Fact(n - 1);
end;

procedure Double(var x: Integer);
begin
  x := x * 2;
end;

var
  f: Integer;
begin
  f := Fact(5);
  Double(f);
  Writeln(IntToStr(f));
end.
