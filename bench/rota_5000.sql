-- Adds one very large route to a database filled by gen_large.sql: 5,000 sheets with their items,
-- stock, cash sales and expenses, and on it the collection of the 5,000 newest sheets of earlier
-- routes (a transfer one in twenty, goods taken back on one item in fifty). It becomes the newest
-- route. Deterministic; run once:
--   mariadb --no-defaults --socket=/tmp/bench-db/mysqld.sock -uroot retaguarda < bench/rota_5000.sql

SET NAMES utf8mb4;
SET unique_checks = 0, foreign_key_checks = 0, autocommit = 0;

SELECT MAX(id) + 1, MAX(id) INTO @rota, @anterior FROM rotas;
SELECT idRef INTO @vendedor FROM rotas WHERE id = @anterior;
SELECT MAX(id) INTO @ultimaFicha FROM pedidocliente;
SELECT COUNT(*) INTO @clientesDele FROM clientes WHERE idRef = @vendedor;
SET @inicio = TIMESTAMP('2026-12-01 07:00:00'), @fichas = 5000, @dias = 14;

INSERT INTO rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal)
VALUES (@rota, CONCAT('ROTA GRANDE ', DATE_FORMAT(@inicio, '%m/%Y')), DATE_FORMAT(@inicio, '%m/%Y'), @vendedor, 1,
        @inicio, @inicio + INTERVAL @dias DAY + INTERVAL 630 MINUTE, 1, 50000, 0);

-- The seller's customers, numbered from 0, for the sheets to take in turn.
CREATE TEMPORARY TABLE grande_cliente (PRIMARY KEY (n)) AS
SELECT ROW_NUMBER() OVER (ORDER BY id) - 1 AS n, id FROM clientes WHERE idRef = @vendedor;

INSERT INTO pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,
                           idRef, rota, dataCadastro, ativo)
SELECT @ultimaFicha + s.seq + 1, c.id, LPAD(s.seq, GREATEST(LENGTH(s.seq), 2), '0'),
       DATE(@inicio) + INTERVAL s.seq * (@dias + 1) DIV @fichas + 120 DAY,
       DATE(@inicio) + INTERVAL s.seq * (@dias + 1) DIV @fichas DAY,
       0, 0, 0, @vendedor, @rota,
       TIMESTAMP(DATE(@inicio)) + INTERVAL s.seq * (@dias + 1) DIV @fichas DAY + INTERVAL 480 + s.seq % 600 MINUTE, 1
FROM seq_0_to_9999 s
JOIN grande_cliente c ON c.n = s.seq % @clientesDele
WHERE s.seq < @fichas
ORDER BY 1;
COMMIT;

INSERT INTO estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo)
SELECT (f.id - 1) * 10 + i.seq + 1, f.id, p.id, p.preco, IF((f.h + i.seq) % 6 = 0, 2, 1), 0, f.dataCadastro, 1
FROM (SELECT id, dataCadastro, CRC32(CONCAT('itens', id)) AS h FROM pedidocliente WHERE rota = @rota) AS f
JOIN seq_0_to_8 i ON i.seq <= f.h % 9
JOIN produtos p ON p.id = 1 + ((f.h DIV 9 + 7 * i.seq) % 40 + 13 * @rota) % (SELECT COUNT(*) FROM produtos)
ORDER BY 1;
COMMIT;

INSERT INTO estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, datacadastro, ativo)
SELECT @rota, e.idProduto, MAX(e.preco), SUM(e.qnt) + 5, 0, @vendedor, 1, DATE(@inicio) - INTERVAL 1 DAY, 1
FROM estoqueficha e
JOIN pedidocliente f ON f.id = e.idPedido
WHERE f.rota = @rota
GROUP BY e.idProduto
ORDER BY e.idProduto;
COMMIT;

CREATE TEMPORARY TABLE grande_valor (PRIMARY KEY (idPedido)) AS
SELECT idPedido, SUM(preco * qnt) AS valor FROM estoqueficha GROUP BY idPedido;

-- Cash sales: one sheet in ten of the route.
INSERT INTO prestacaoconta (idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao,
                            repasse, codForma, idRotaCobranca)
SELECT f.id, f.emissao, f.dataCadastro + INTERVAL 3 MINUTE, v.valor, 0, v.valor, 0, 'A',
       CRC32(CONCAT('forma', f.id)) % 3 DIV 2 * 2, @rota
FROM pedidocliente f
JOIN grande_valor v ON v.idPedido = f.id
WHERE f.rota = @rota AND f.id % 10 = 0
ORDER BY f.id;
COMMIT;

-- Collections on this route: the 5,000 newest sheets of earlier routes, one installment each.
CREATE TEMPORARY TABLE grande_cobra (PRIMARY KEY (id)) AS
SELECT id FROM pedidocliente WHERE rota < @rota ORDER BY id DESC LIMIT 5000;

INSERT INTO prestacaoconta (idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao,
                            repasse, codForma, idRotaCobranca)
SELECT c.id, c.dia, TIMESTAMP(c.dia) + INTERVAL 480 + c.h % 660 MINUTE, ROUND(v.valor / 2, 2),
       v.valor - ROUND(v.valor / 2, 2), v.valor, 0, IF(c.h % 20 = 0, 'S', 'N'), c.h DIV 20 % 5, @rota
FROM (SELECT id, CRC32(CONCAT('cobra', id)) AS h,
             DATE(@inicio) + INTERVAL CRC32(CONCAT('dia', id)) % (@dias + 1) DAY AS dia FROM grande_cobra) AS c
JOIN grande_valor v ON v.idPedido = c.id
ORDER BY c.id;
COMMIT;

INSERT INTO recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca)
SELECT e.idPedido, e.id, e.qnt - 1, 1, DATE(@inicio) + INTERVAL e.id % (@dias + 1) DAY, @rota
FROM estoqueficha e
JOIN grande_cobra c ON c.id = e.idPedido
WHERE CRC32(CONCAT('devolve', e.id)) % 50 = 0
ORDER BY e.id;
COMMIT;

INSERT INTO despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes, idRef)
SELECT @rota, DATE(@inicio) + INTERVAL i.seq DAY,
       ELT(1 + i.seq % 9, 35, 280, 1500, 400, 800, 120, 250, 100, 60) + CRC32(CONCAT('despesa', @rota, '/', i.seq)) % 100,
       i.seq % 9, 'LANÇAMENTO DO VENDEDOR', @vendedor
FROM seq_0_to_11 i
ORDER BY i.seq;
COMMIT;

DROP TEMPORARY TABLE grande_cobra;
DROP TEMPORARY TABLE grande_valor;
DROP TEMPORARY TABLE grande_cliente;
SET unique_checks = 1, foreign_key_checks = 1, autocommit = 1;

SELECT @rota AS rota, (SELECT COUNT(*) FROM pedidocliente WHERE rota = @rota) AS fichas,
       (SELECT COUNT(*) FROM prestacaoconta WHERE idRotaCobranca = @rota) AS pagamentos;
