-- Demo connections of the field application (logconexao) for sellers 3, 4 and 5: in the morning
-- of every day of their trips and most evenings, with the version installed at the time.
-- Seller 6 (PAULO) never connected, so the connections panel lists him without date or version.

SET NAMES utf8mb4;

INSERT INTO logconexao (idRef, dtConexao, hrConexao, versao)
SELECT idRef, dia, hora,
       CASE WHEN dia < '2026-09-01' THEN '2.3.7' WHEN dia < '2026-11-15' THEN '2.4.0' ELSE '2.4.2' END
FROM (
  SELECT r.idRef,
         DATE(r.inicio) + INTERVAL d.seq DAY AS dia,
         IF(c.seq = 0,
            SEC_TO_TIME(6 * 3600 + 1800 + CRC32(CONCAT('manha', r.id, '/', d.seq)) % 5400),
            SEC_TO_TIME(19 * 3600 + CRC32(CONCAT('noite', r.id, '/', d.seq)) % 7200)) AS hora,
         CRC32(CONCAT('noite', r.id, '/', d.seq)) % 4 AS hn,
         c.seq AS turno
  FROM rotas r
  JOIN seq_0_to_15 d ON d.seq <= DATEDIFF(r.fim, r.inicio)
  JOIN seq_0_to_1 c
  WHERE r.idRef IN (3, 4, 5)
) AS conexao
WHERE turno = 0 OR hn > 0
ORDER BY dia, hora, idRef;
