{ Sets over an enumeration, while, repeat and case with else. }
type
  TKind = (kA, kB, kC);
  TKinds = set of TKind;

var
  s: TKinds;
  k: TKind;
  text: string;
  n: Integer;
begin
  s := [kA, kC];
  text := '';
  for k := kA to kC do
    if k in s then
      text := text + IntToStr(Ord(k));
  n := 0;
  while n < 3 do
    n := n + 1;
  repeat
    n := n - 1;
  until n = 1;
  case n of
    0: text := text + 'z';
    2: text := text + 't';
  else
    text := text + 'm';
  end;
  Writeln(text);
end.
