-- Demo payment entries (prestacaoconta), as the field application records them.
-- * Cash sales ('A'): about one sheet in eleven is paid on the spot, on its own route.
-- * A trip collects the sheets of its sale route, the same seller's trip two before (route - 8):
--   55 % are paid in full ('N', one in five of them with a discount), 20 % in part ('N'; on routes
--   9 to 12 half of those pay the rest on the seller's next trip, routes 13 to 16), 5 % are
--   transferred ('S') and about 20 % get no entry (the "not collected" list).
-- Payment forms: 0 money, 1 card, 2 PIX, 3 bank transfer, 4 deposit. Entry ids follow the moment
-- of registration. At the end each sheet gets the amount accounted for and what it still owes.

SET NAMES utf8mb4;

CREATE TEMPORARY TABLE demo_valor AS
SELECT p.id AS idPedido, p.rota, p.emissao, p.dataCadastro,
       SUM(e.preco * e.qnt) AS valor,
       CRC32(CONCAT('avista', p.id)) % 100 < 9 AS avista,
       CRC32(CONCAT('cobranca', p.id)) % 100 AS hc,
       CRC32(CONCAT('forma', p.id)) AS hf,
       CRC32(CONCAT('dia', p.id)) AS hd
FROM pedidocliente p
JOIN estoqueficha e ON e.idPedido = p.id
GROUP BY p.id;

CREATE TEMPORARY TABLE demo_pagto (
  idPedido INT, data DATE, dataCadastro DATETIME, prestouconta DECIMAL(12,2), resta DECIMAL(12,2),
  valorTotal DECIMAL(12,2), comissao DECIMAL(12,2), repasse CHAR(1), codForma INT, idRotaCobranca INT
);

-- Cash sales, paid by money or PIX when the sheet is written.
INSERT INTO demo_pagto
SELECT idPedido, emissao, dataCadastro + INTERVAL 3 MINUTE, valor, 0, valor, 0, 'A',
       IF(hf % 3 = 0, 2, 0), rota
FROM demo_valor
WHERE avista;

-- Collections and transfers on the trip that follows the sale route. The visit falls on a day of
-- the collecting trip; a few entries reach the office the day after.
INSERT INTO demo_pagto
SELECT v.idPedido,
       DATE(r.inicio) + INTERVAL v.hd % (DATEDIFF(r.fim, r.inicio) + 1) DAY,
       TIMESTAMP(DATE(r.inicio) + INTERVAL v.hd % (DATEDIFF(r.fim, r.inicio) + 1) DAY)
         + INTERVAL IF(v.hd % 10 = 0, 1, 0) DAY + INTERVAL 8 * 60 + (v.hd DIV 16) % 660 MINUTE,
       CASE WHEN v.hc < 55 THEN v.valor - IF(v.hc % 5 = 0, ROUND(v.valor * 0.05, 2), 0)
            WHEN v.hc < 75 THEN ROUND(v.valor * (3 + v.hc % 5) / 10, 0)
            ELSE v.valor END,
       IF(v.hc BETWEEN 55 AND 74, v.valor - ROUND(v.valor * (3 + v.hc % 5) / 10, 0), 0),
       v.valor - IF(v.hc < 55 AND v.hc % 5 = 0, ROUND(v.valor * 0.05, 2), 0),
       IF(v.hc < 55 AND v.hc % 5 = 0, ROUND(v.valor * 0.05, 2), 0),
       IF(v.hc < 75, 'N', 'S'),
       IF(v.hc < 75, ELT(1 + v.hf % 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 1, 1, 3, 3, 4), 0),
       r.id
FROM demo_valor v
JOIN rotas r ON r.id = v.rota + 8
WHERE NOT v.avista AND v.hc < 80;

-- The rest of half the partial payments of routes 1 to 4, paid on the seller's next trip.
INSERT INTO demo_pagto
SELECT v.idPedido,
       DATE(r.inicio) + INTERVAL (v.hd DIV 7) % (DATEDIFF(r.fim, r.inicio) + 1) DAY,
       TIMESTAMP(DATE(r.inicio) + INTERVAL (v.hd DIV 7) % (DATEDIFF(r.fim, r.inicio) + 1) DAY)
         + INTERVAL 8 * 60 + (v.hd DIV 32) % 660 MINUTE,
       v.valor - ROUND(v.valor * (3 + v.hc % 5) / 10, 0),
       0,
       v.valor - ROUND(v.valor * (3 + v.hc % 5) / 10, 0),
       0, 'N',
       ELT(1 + (v.hf DIV 20) % 10, 0, 0, 0, 0, 2, 2, 2, 1, 3, 4),
       r.id
FROM demo_valor v
JOIN rotas r ON r.id = v.rota + 12
WHERE v.rota <= 4 AND NOT v.avista AND v.hc BETWEEN 55 AND 74 AND v.hc % 2 = 0;

INSERT INTO prestacaoconta (id, idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao,
                            repasse, codForma, idRotaCobranca)
SELECT ROW_NUMBER() OVER (ORDER BY dataCadastro, idPedido, repasse),
       idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao, repasse, codForma, idRotaCobranca
FROM demo_pagto
ORDER BY 1;

UPDATE pedidocliente p
JOIN demo_valor v ON v.idPedido = p.id
JOIN (SELECT idPedido, SUM(prestouconta) AS pago, MAX(id) AS ultimo
      FROM prestacaoconta GROUP BY idPedido) AS s ON s.idPedido = p.id
JOIN prestacaoconta u ON u.id = s.ultimo
SET p.prestouConta = s.pago,
    p.resta = u.resta,
    p.situacao = IF(u.resta = 0, 1, 0);

UPDATE pedidocliente p
JOIN demo_valor v ON v.idPedido = p.id
SET p.resta = v.valor
WHERE p.prestouConta = 0;

DROP TEMPORARY TABLE demo_pagto;
DROP TEMPORARY TABLE demo_valor;
