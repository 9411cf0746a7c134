-- Demo routes: four trips of two weeks for each of the four sellers, from April to December 2026.
-- Route id = 4 * (trip - 1) + seller order + 1, so ids grow with the start date:
--   sellers 3 JOÃO (routes 1, 5, 9, 13), 4 ANTÔNIO (2, 6, 10, 14),
--           5 FRANCISCO (3, 7, 11, 15), 6 PAULO (4, 8, 12, 16).
-- A trip collects the sheets sold two trips earlier (its sale route): route 16 collects route 8.
-- The three vehicles take turns, so no vehicle is on two routes at once; the odometer carries on
-- from one trip to the next. Routes 15 and 16 are still open (not yet closed by the office).

SET NAMES utf8mb4;

INSERT INTO rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal)
SELECT id,
       CONCAT(ELT(vendedor - 2, 'NORTE DE MINAS', 'TRIÂNGULO E NOROESTE', 'SUDOESTE DA BAHIA', 'VALE DO AÇO'),
              ' ', DATE_FORMAT(inicio, '%m/%Y')),
       CONCAT(ELT(MONTH(inicio), 'JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                  'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'), '/', YEAR(inicio)),
       vendedor,
       IF(id >= 15, 1, 0),
       inicio,
       inicio + INTERVAL dias DAY + INTERVAL 630 MINUTE,
       veiculo,
       kminicial,
       IF(id >= 15, 0, kminicial + 1100 + CRC32(CONCAT('km', id)) % 800)
FROM (
  SELECT seq AS id,
         3 + (seq - 1) % 4 AS vendedor,
         TIMESTAMP('2026-04-16 07:00:00') + INTERVAL 60 * ((seq - 1) DIV 4) + 15 * ((seq - 1) % 4) DAY AS inicio,
         12 + CRC32(CONCAT('dias', seq)) % 3 AS dias,
         1 + (seq - 1) % 3 AS veiculo,
         ELT(1 + (seq - 1) % 3, 84210, 41877, 23650) + 2000 * ((seq - 1) DIV 3) + CRC32(CONCAT('kmi', seq)) % 80 AS kminicial
  FROM seq_1_to_16
) AS r
ORDER BY id;
