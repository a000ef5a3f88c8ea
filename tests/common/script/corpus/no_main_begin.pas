// The main block without begin and end; and and or stop early.
function Bad: Boolean;
begin
  Writeln('bad');
  Result := True;
end;

if (1 > 2) and Bad then Writeln('yes') else Writeln('no');
if (1 < 2) or Bad then Writeln('ok');
