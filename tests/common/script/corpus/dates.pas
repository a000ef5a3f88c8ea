var
  d: TDateTime;
  y, m, dd: Word;
begin
  d := EncodeDate(2024, 1, 31) + 1;
  DecodeDate(d, y, m, dd);
  Writeln(IntToStr(m) + '/' + IntToStr(dd) + ' ' + FormatDateTime('yyyy-mm-dd hh:nn', d + 0.5) + ' ' +
    IntToStr(DayOfWeek(d)));
end.
