(* try finally inside try except, after raise *)
var
  s: string;
begin
  s := '';
  try
    try
      s := s + 'a';
      raise Exception.Create('boom');
      s := s + 'x';
    finally
      s := s + 'f';
    end;
  except
    on E: Exception do
      s := s + 'e:' + E.Message;
  end;
  Writeln(s);
end.
