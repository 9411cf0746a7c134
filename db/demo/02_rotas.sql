-- Demo routes: four trips of two weeks for each of the four sellers, from April to December 2026,
-- then three short trips of a week each in a row, so that one month holds a dozen routes.
-- Route id = 4 * (trip - 1) + seller order + 1, so ids grow with the start date:
--   sellers 3 JOÃO (routes 1, 5, 9, 13, 17, 21, 25), 4 ANTÔNIO (2, 6, 10, 14, 18, 22, 26),
--           5 FRANCISCO (3, 7, 11, 15, 19, 23, 27), 6 PAULO (4, 8, 12, 16, 20, 24, 28).
-- A trip collects the sheets sold two trips earlier (its sale route): route 16 collects route 8.
-- On the long trips the three vehicles take turns, so no vehicle is on two routes at once; on the
-- short ones each seller keeps a vehicle of his own (the motorcycle among them). The odometer
-- carries on from one trip to the next. Routes 27 and 28, the last trips, and route 15, not yet
-- settled, are still open (not yet closed by the office).

SET NAMES utf8mb4;

INSERT INTO rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal)
SELECT id,
       CONCAT(ELT(vendedor - 2, 'NORTE DE MINAS', 'TRIÂNGULO E NOROESTE', 'SUDOESTE DA BAHIA', 'VALE DO AÇO'),
              ' ', DATE_FORMAT(inicio, '%m/%Y')),
       CONCAT(ELT(MONTH(inicio), 'JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                  'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'), '/', YEAR(inicio)),
       vendedor,
       IF(id IN (15, 27, 28), 1, 0),
       inicio,
       inicio + INTERVAL dias DAY + INTERVAL 630 MINUTE,
       veiculo,
       kminicial,
       IF(id IN (15, 27, 28), 0, kminicial + IF(id > 16, 500, 1100) + CRC32(CONCAT('km', id)) % 800)
FROM (
  SELECT seq AS id,
         3 + (seq - 1) % 4 AS vendedor,
         IF(seq <= 16,
            TIMESTAMP('2026-04-16 07:00:00') + INTERVAL 60 * ((seq - 1) DIV 4) + 15 * ((seq - 1) % 4) DAY,
            TIMESTAMP('2026-12-14 07:00:00') + INTERVAL 8 * ((seq - 17) DIV 4) + 2 * ((seq - 1) % 4) DAY) AS inicio,
         IF(seq <= 16, 12 + CRC32(CONCAT('dias', seq)) % 3, 5 + CRC32(CONCAT('dias', seq)) % 2) AS dias,
         IF(seq <= 16, 1 + (seq - 1) % 3, 1 + (seq - 1) % 4) AS veiculo,
         ELT(1 + (seq - 1) % 3, 84210, 41877, 23650) + 2000 * ((seq - 1) DIV 3) + CRC32(CONCAT('kmi', seq)) % 80 AS kminicial
  FROM seq_1_to_28
) AS r
ORDER BY id;
