-- Demo goods taken back (recolhimentomercadoria), on routes 9 to 28.
-- On the collecting trip about a third of the sheets that were not paid in full give goods back:
-- every line of such a sheet gets a row for the visit with what the customer kept (vendeu) and
-- gave back (devolveu); the first line always gives back one or two units. The row points to the
-- sheet line (estoqueficha.id), not to the product. The visit is on the day of the collection.

SET NAMES utf8mb4;

INSERT INTO recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca)
SELECT idPedido, idItem, qnt - devolveu, devolveu, data, idRotaCobranca
FROM (
  SELECT p.id AS idPedido, e.id AS idItem, e.qnt,
         IF(e.id = primeira.id OR CRC32(CONCAT('devolve', e.id)) % 3 = 0,
            LEAST(e.qnt, 1 + CRC32(CONCAT('quantos', e.id)) % 2), 0) AS devolveu,
         DATE(r.inicio) + INTERVAL CRC32(CONCAT('dia', p.id)) % (DATEDIFF(r.fim, r.inicio) + 1) DAY AS data,
         r.id AS idRotaCobranca
  FROM pedidocliente p
  JOIN rotas r ON r.id = p.rota + 8
  JOIN estoqueficha e ON e.idPedido = p.id
  JOIN (SELECT idPedido, MIN(id) AS id FROM estoqueficha GROUP BY idPedido) AS primeira
    ON primeira.idPedido = p.id
  WHERE p.situacao = 0
    AND CRC32(CONCAT('recolhe', p.id)) % 3 = 0
) AS visita
ORDER BY data, idPedido, idItem;
