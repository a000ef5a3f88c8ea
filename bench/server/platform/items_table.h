#pragma once
// The table the select benchmarks read: 100,000 rows of a number, a Czech
// text, a price, a time stamp and a note holding markup characters.

namespace kx::bench {

inline constexpr const char* kItemsTableScript = R"(
create table ITEMS (ID integer not null primary key, NAME varchar(60), PRICE double precision,
                    CREATED timestamp, NOTE varchar(200));
commit;
set term ^;
execute block as
declare i integer = 1;
begin
  while (i <= 100000) do begin
    insert into ITEMS values (:i, 'Položka číslo ' || :i, :i * 1.25,
                              dateadd(:i second to timestamp '2024-02-29 00:00:00'),
                              'Příliš žluťoučký kůň úpěl ďábelské ódy <&>');
    i = i + 1;
  end
end^
set term ;^
commit;
)";

}  // namespace kx::bench
