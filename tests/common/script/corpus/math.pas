begin
  Writeln(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Trunc(-2.7)) + ' ' +
    IntToStr(7 div 2) + ' ' + IntToStr(-7 mod 3) + ' ' + FloatToStr(Sqrt(2.25)));
end.
