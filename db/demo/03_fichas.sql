-- Demo sale sheets and their items, as the field application records them.
-- Each route has 82 to 106 sheets numbered "00", "01", ... in the order they were issued; route 16
-- has 118, so its numbers reach three digits ("100" to "117"). Sheet ids grow with the issue date.
-- A sheet carries one to five products of the route's range at the product's price, worth 21,90 to
-- 600,00. A few sheets of routes 14 and 16 carry the same product on two or three lines, as a
-- repeated upload of the field application leaves them.

SET NAMES utf8mb4;

CREATE TEMPORARY TABLE demo_ficha AS
SELECT ROW_NUMBER() OVER (ORDER BY r.id, s.seq) AS id,
       r.id AS rota,
       r.idRef,
       s.seq AS n,
       (r.id - 1) DIV 4 AS viagem,
       DATE(r.inicio) + INTERVAL s.seq * (DATEDIFF(r.fim, r.inicio) + 1) DIV r.fichas DAY AS emissao,
       CRC32(CONCAT('ficha', r.id, '/', s.seq)) AS h
FROM (SELECT rotas.*,
             IF(id = 16, 118, 82 + CRC32(CONCAT('fichas', id)) % 25) AS fichas
      FROM rotas) AS r
JOIN seq_0_to_199 s ON s.seq < r.fichas;

INSERT INTO pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,
                           idRef, rota, dataCadastro, ativo)
SELECT id,
       4 * ((n * 17 + viagem * 11) % 50) + idRef - 2,
       LPAD(n, GREATEST(LENGTH(n), 2), '0'),
       emissao + INTERVAL 120 DAY,
       emissao,
       0, 0, 0,
       idRef,
       rota,
       TIMESTAMP(emissao) + INTERVAL IF(h % 12 = 0, 1, 0) DAY + INTERVAL 8 * 60 + (n * 37) % 600 MINUTE,
       1
FROM demo_ficha
ORDER BY id;

-- Candidate lines: the route offers a window of 28 consecutive products (of the 38 in the
-- catalogue), shifted by five from one route to the next.
CREATE TEMPORARY TABLE demo_item AS
SELECT f.id AS idPedido,
       i.seq AS linha,
       p.id AS idProduto,
       p.preco,
       IF(p.preco < 40 AND CRC32(CONCAT('qnt', f.id, '/', i.seq)) % 3 = 0, 2, 1) AS qnt,
       IF(CRC32(CONCAT('brinde', f.id, '/', i.seq)) % 9 = 0, 1, 0) AS brindes
FROM demo_ficha f
JOIN seq_0_to_4 i ON i.seq < ELT(1 + f.h % 10, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5)
JOIN produtos p ON p.id = 1 + ((f.h DIV 10 + 3 * i.seq) % 28 + 5 * f.rota) % 38;

-- Lines that would take a sheet past 600,00 are left out (the first line always stays).
INSERT INTO estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo)
SELECT ROW_NUMBER() OVER (ORDER BY idPedido, linha),
       idPedido, idProduto, preco, qnt, brindes, dataCadastro, 1
FROM (
  SELECT i.*, p.dataCadastro,
         SUM(i.preco * i.qnt) OVER (PARTITION BY i.idPedido ORDER BY i.linha) AS acumulado
  FROM demo_item i
  JOIN pedidocliente p ON p.id = i.idPedido
) AS linhas
WHERE linha = 0 OR acumulado <= 600
ORDER BY idPedido, linha;

-- Repeated lines of the first product of a few sheets.
INSERT INTO estoqueficha (idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo)
SELECT e.idPedido, e.idProduto, e.preco, e.qnt, e.brindes, e.dataCadastro + INTERVAL 2 MINUTE, 1
FROM pedidocliente p
JOIN seq_1_to_2 c ON c.seq = 1 OR (p.rota = 16 AND p.ficha = '12')
JOIN estoqueficha e ON e.id = (SELECT MIN(id) FROM estoqueficha WHERE idPedido = p.id)
WHERE (p.rota = 16 AND p.ficha IN ('05', '12', '31')) OR (p.rota = 14 AND p.ficha = '07')
ORDER BY p.id, c.seq;

DROP TEMPORARY TABLE demo_item;
DROP TEMPORARY TABLE demo_ficha;
