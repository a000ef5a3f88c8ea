var
  s: string;
begin
  s := 'Příliš'#32'žluťoučký';
  Writeln(Copy(s, 8, 4) + '|' + IntToStr(Pos('žluť', s)) + '|' + IntToStr(Length(s)));
  Writeln(Format('%d-%s-%.2f', [7, 'x', 2.5]));
end.
