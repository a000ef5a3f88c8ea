type
  TIntFunc = function(x: Integer): Integer;

function Sq(x: Integer): Integer;
begin
  Result := x * x;
end;

var
  v, w: Variant;
  f: TIntFunc;
begin
  v := 5;
  w := 2;
  Writeln(VarToStr(v + w));
  v := 'a';
  w := 'b';
  Writeln(v + w);
  v := Null;
  if VarIsNull(v) then
    Writeln('null');
  f := @Sq;
  Writeln(IntToStr(f(7)));
end.
