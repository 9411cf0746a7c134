-- Demo route stock, loaded the afternoon before each trip.
-- Each product sold on the route was loaded with 4 to 12 units to spare, and three products of
-- the next window were loaded and never sold. The last product of the route's window is sold
-- from the seller's own stock, never loaded, so it shows in the sales but not in the history.

SET NAMES utf8mb4;

INSERT INTO estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, datacadastro, ativo)
SELECT r.id, p.id, p.preco, carga.qnt, 0, r.idRef, 1,
       TIMESTAMP(DATE(r.inicio) - INTERVAL 1 DAY) + INTERVAL 15 * 60 + p.id MINUTE,
       1
FROM (
  SELECT f.rota, e.idProduto,
         SUM(e.qnt) + 4 + CRC32(CONCAT('carga', f.rota, '/', e.idProduto)) % 9 AS qnt
  FROM estoqueficha e
  JOIN pedidocliente f ON f.id = e.idPedido
  GROUP BY f.rota, e.idProduto
  UNION ALL
  SELECT r.id, 1 + (q.seq + 5 * r.id) % 38,
         6 + CRC32(CONCAT('sobra', r.id, '/', q.seq)) % 10
  FROM rotas r
  JOIN seq_28_to_30 q
) AS carga
JOIN rotas r ON r.id = carga.rota
JOIN produtos p ON p.id = carga.idProduto
WHERE carga.idProduto <> 1 + (27 + 5 * r.id) % 38
ORDER BY r.id, p.nome;
