-- Large data set for the benchmarks: about 3,000 routes, 300,000 sheets, 1.5 million sheet items and
-- 500,000 payment entries, with users, customers, products, stock, returns, expenses and
-- connections in proportion. Deterministic: every value comes from row numbers and CRC32.
--
-- The newest route (id = @rotas, 3000 by default) is the large one: exactly 520 sheets, so the
-- 500-row cap of the sheet lists matters. Its sale route (id @rotas - 2 * @vendedores), whose
-- sheets it collects, has as many: about one in ten of them gets nothing there, the others one or
-- two installments, and goods come back from one item in fifty.
--
-- Load into an empty database (one to two minutes on two cores):
--   scripts/db start /tmp/bench-db
--   mariadb --no-defaults --socket=/tmp/bench-db/mysqld.sock -uroot -e "CREATE DATABASE retaguarda"
--   mariadb --no-defaults --socket=/tmp/bench-db/mysqld.sock -uroot retaguarda < db/schema.sql
--   mariadb --no-defaults --socket=/tmp/bench-db/mysqld.sock -uroot retaguarda < bench/gen_large.sql
-- Sizes can be changed by setting the variables first, e.g. a tenth of the data:
--   mariadb ... retaguarda -e "SET @rotas = 300, @fichas = 30000, @pagamentos = 50000; SOURCE bench/gen_large.sql"
-- Limits: at most 1,000 sheets on a route (@fichas / @rotas up to about 600).

SET NAMES utf8mb4;
SET @rotas      = COALESCE(@rotas, 3000);        -- routes; the last one is the large route
SET @fichas     = COALESCE(@fichas, 300000);     -- sheets, 1 to 9 items each (5 on average)
SET @pagamentos = COALESCE(@pagamentos, 500000); -- payment entries
SET @vendedores = COALESCE(@vendedores, 100);    -- sellers (users 3 onwards)
SET @clientes   = COALESCE(@clientes, 30000);    -- customers, shared out among the sellers
SET @produtos   = COALESCE(@produtos, 400);      -- products; a route sells a window of 40 of them
SET @fichas_grande = 520;                        -- sheets of the large route

SET unique_checks = 0, foreign_key_checks = 0, autocommit = 0;

-- Users: the office login ADMIN / admin, an assistant, then the sellers.
INSERT INTO usuarios (id, nome, login, senha, loja, nivel, ativo) VALUES
  (1, 'ADMINISTRADOR', 'ADMIN', 'admin', 'MATRIZ', 1, 1),
  (2, 'AUXILIAR DO ESCRITÓRIO', 'AUXILIAR', 'auxiliar', 'MATRIZ', 2, 1);
INSERT INTO usuarios (id, nome, login, senha, loja, nivel, ativo)
SELECT seq + 2,
       CONCAT('VENDEDOR ', LPAD(seq, 3, '0'), ' ',
              ELT(1 + seq % 8, 'DA SILVA', 'DOS SANTOS', 'PEREIRA', 'ALVES', 'RIBEIRO', 'LIMA', 'GOMES', 'ARAÚJO')),
       CONCAT('V', LPAD(seq, 3, '0')), CONCAT('v', seq), 'MATRIZ', 5, 1
FROM seq_1_to_10000 WHERE seq <= @vendedores;

INSERT INTO fornecedores (id, nome)
SELECT seq, CONCAT('FORNECEDOR ', LPAD(seq, 2, '0'), ' LTDA') FROM seq_1_to_20;

INSERT INTO produtos (id, nome, precoCusto, preco, idFornecedor, codigo, descricao, rota, dataCadastro, ativo)
SELECT seq,
       CONCAT(ELT(1 + seq % 10, 'JOGO DE CAMA', 'TOALHA', 'COBERTOR', 'PANELA', 'JOGO DE COPOS',
                  'TAPETE', 'CORTINA', 'CAMISETA', 'LIQUIDIFICADOR', 'VENTILADOR'), ' MODELO ', LPAD(seq, 4, '0')),
       ROUND((9.90 + CRC32(CONCAT('preco', seq)) % 91) * 0.45, 2),
       9.90 + CRC32(CONCAT('preco', seq)) % 91,
       1 + seq % 20, CONCAT('P-', LPAD(seq, 5, '0')), '', 1, '2020-01-02', 1
FROM seq_1_to_100000 WHERE seq <= @produtos;

INSERT INTO lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo, dtemplacamento, dttrocaoleo, oleolocal, dataCadastro)
SELECT seq, CONCAT('VEÍCULO ', seq), CONCAT('BNC', LPAD(seq, 4, '0')), 'CAMINHÃO', '0', 1, '2020', 'VW DELIVERY',
       '2020-01-10', '2026-10-01', 'POSTO', '2020-01-10'
FROM seq_1_to_50;

INSERT INTO municipios (id, iduf, nome, uf, codpais, pais)
SELECT 3100000 + seq, 31, CONCAT('CIDADE ', LPAD(seq, 3, '0')), ELT(1 + seq % 4, 'MG', 'BA', 'GO', 'ES'), 1058, 'BRASIL'
FROM seq_1_to_200;
COMMIT;

-- Customers: customer c belongs to seller 3 + (c - 1) % @vendedores.
INSERT INTO clientes (id, nome, apelido, cpf, rua, numero, bairro, cidade, estado, complemento,
                      contato1, contato2, obs, idRef, dataCadastro, ativo)
SELECT seq,
       CONCAT(ELT(1 + h % 12, 'MARIA', 'JOSÉ', 'ANA', 'JOÃO', 'ANTÔNIA', 'FRANCISCO', 'LÚCIA', 'PAULO',
                  'SANDRA', 'CARLOS', 'APARECIDA', 'SEBASTIÃO'), ' ',
              ELT(1 + h DIV 12 % 10, 'DA SILVA', 'DOS SANTOS', 'DE OLIVEIRA', 'DE SOUZA', 'RODRIGUES',
                  'FERREIRA', 'ALVES', 'PEREIRA', 'LIMA', 'GOMES'), ' ', LPAD(seq, 6, '0')),
       '',
       CONCAT(LPAD(h % 1000, 3, '0'), '.', LPAD(h DIV 1000 % 1000, 3, '0'), '.', LPAD(seq % 1000, 3, '0'), '-',
              LPAD(h DIV 1000000 % 100, 2, '0')),
       CONCAT('RUA ', ELT(1 + h % 6, 'SÃO JOÃO', 'TIRADENTES', 'DAS FLORES', 'RUI BARBOSA', 'DOM PEDRO II', 'BRASIL')),
       CAST(1 + h % 1500 AS CHAR), ELT(1 + h % 5, 'CENTRO', 'SÃO JOSÉ', 'VILA NOVA', 'BOA VISTA', 'SANTA RITA'),
       m.nome, m.uf, '0',
       CONCAT('(38)9', 8 + h % 2, LPAD(h DIV 2 % 1000, 3, '0'), '-', LPAD(seq % 10000, 4, '0')), NULL, '0',
       3 + (seq - 1) % @vendedores, TIMESTAMP('2020-06-01') + INTERVAL h % 200 DAY, 1
FROM (SELECT seq, CRC32(CONCAT('cliente', seq)) AS h FROM seq_1_to_1000000 WHERE seq <= @clientes) AS c
JOIN municipios m ON m.id = 3100001 + c.h % 200;
COMMIT;

-- Routes: route r belongs to seller 3 + (r - 1) % @vendedores, so a seller's trips are @vendedores
-- ids apart and the sale route of route r is r - 2 * @vendedores. Each seller makes a two-week
-- trip every 60 days, the last ones from mid-October to mid-December 2026; those are still open.
CREATE TEMPORARY TABLE bench_rota (PRIMARY KEY (id)) AS
SELECT id, idRef, viagem, inicio, dias, fichas,
       SUM(fichas) OVER (ORDER BY id) - fichas AS antes
FROM (
  SELECT seq AS id,
         3 + (seq - 1) % @vendedores AS idRef,
         (seq - 1) DIV @vendedores AS viagem,
         TIMESTAMP('2026-10-15 07:00:00') - INTERVAL 60 * ((@rotas - 1) DIV @vendedores - (seq - 1) DIV @vendedores) DAY
           + INTERVAL (seq - 1) % @vendedores * 45 DIV @vendedores DAY AS inicio,
         12 + CRC32(CONCAT('dias', seq)) % 3 AS dias,
         IF(seq IN (@rotas, @rotas - 2 * @vendedores), @fichas_grande,
            GREATEST(1, ROUND((@fichas - 2 * @fichas_grande) / (@rotas - 2) * (0.5 + CRC32(CONCAT('fichas', seq)) % 1001 / 1000)))) AS fichas
  FROM seq_1_to_1000000 WHERE seq <= @rotas
) AS r;

INSERT INTO rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal)
SELECT id, CONCAT('ROTA ', LPAD(idRef - 2, 3, '0'), ' ', DATE_FORMAT(inicio, '%m/%Y')), DATE_FORMAT(inicio, '%m/%Y'),
       idRef, IF(id > @rotas - @vendedores, 1, 0), inicio, inicio + INTERVAL dias DAY + INTERVAL 630 MINUTE,
       1 + id % 50, 10000 + viagem * 2000, IF(id > @rotas - @vendedores, 0, 11500 + viagem * 2000)
FROM bench_rota ORDER BY id;
COMMIT;

-- Sheets, numbered "00", "01", ... on each route in the order they were issued.
INSERT INTO pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta,
                           idRef, rota, dataCadastro, ativo)
SELECT r.antes + s.seq + 1,
       (((s.seq * 17 + r.viagem * 11) % GREATEST(1, @clientes DIV @vendedores)) * @vendedores) + r.idRef - 2,
       LPAD(s.seq, GREATEST(LENGTH(s.seq), 2), '0'),
       DATE(r.inicio) + INTERVAL s.seq * (r.dias + 1) DIV r.fichas + 120 DAY,
       DATE(r.inicio) + INTERVAL s.seq * (r.dias + 1) DIV r.fichas DAY,
       0, 0, 0, r.idRef, r.id,
       TIMESTAMP(DATE(r.inicio)) + INTERVAL s.seq * (r.dias + 1) DIV r.fichas DAY + INTERVAL 480 + s.seq % 600 MINUTE,
       1
FROM bench_rota r
JOIN seq_0_to_999 s ON s.seq < r.fichas
ORDER BY 1;
COMMIT;

-- Items: 1 to 9 per sheet (ids leave room for 10 per sheet), distinct products from the route's
-- window of 40 products.
INSERT INTO estoqueficha (id, idPedido, idProduto, preco, qnt, brindes, dataCadastro, ativo)
SELECT (f.id - 1) * 10 + i.seq + 1, f.id, p.id, p.preco, IF((f.h + i.seq) % 6 = 0, 2, 1), 0, f.dataCadastro, 1
FROM (SELECT id, rota, dataCadastro, CRC32(CONCAT('itens', id)) AS h FROM pedidocliente) AS f
JOIN seq_0_to_8 i ON i.seq <= f.h % 9
JOIN produtos p ON p.id = 1 + ((f.h DIV 9 + 7 * i.seq) % 40 + 13 * f.rota) % @produtos
ORDER BY 1;
COMMIT;

CREATE TEMPORARY TABLE bench_valor (PRIMARY KEY (idPedido)) AS
SELECT idPedido, SUM(preco * qnt) AS valor FROM estoqueficha GROUP BY idPedido;

-- Stock: every product sold on the route, with a few units to spare.
INSERT INTO estoquerota (idRota, idProduto, preco, qnt, brindes, idVendedor, idloja, datacadastro, ativo)
SELECT f.rota, e.idProduto, MAX(e.preco), SUM(e.qnt) + 5, 0, MAX(f.idRef), 1, MIN(f.dataCadastro) - INTERVAL 1 DAY, 1
FROM estoqueficha e
JOIN pedidocliente f ON f.id = e.idPedido
GROUP BY f.rota, e.idProduto
ORDER BY f.rota, e.idProduto;
COMMIT;

-- Payments. One sheet in ten is a cash sale on its own route; the sheets of every route that has
-- a collecting route (r + 2 * @vendedores) get collections there: one sheet in ten none at all,
-- the others about n installments (at least one), one in twenty of them a transfer, so that the
-- total comes to @pagamentos.
SELECT SUM(fichas) INTO @cobraveis FROM bench_rota WHERE id + 2 * @vendedores <= @rotas;
SET @parcelas = GREATEST(1, (@pagamentos - @fichas DIV 10) / GREATEST(1, @cobraveis * 0.9));

INSERT INTO prestacaoconta (idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao,
                            repasse, codForma, idRotaCobranca)
SELECT f.id, f.emissao, f.dataCadastro + INTERVAL 3 MINUTE, v.valor, 0, v.valor, 0, 'A',
       CRC32(CONCAT('forma', f.id)) % 3 DIV 2 * 2, f.rota
FROM pedidocliente f
JOIN bench_valor v ON v.idPedido = f.id
WHERE f.id % 10 = 0
ORDER BY f.id;
COMMIT;

INSERT INTO prestacaoconta (idPedido, data, dataCadastro, prestouconta, resta, valorTotal, comissao,
                            repasse, codForma, idRotaCobranca)
SELECT c.id, c.dia, TIMESTAMP(c.dia) + INTERVAL 480 + c.h % 660 MINUTE,
       ROUND(c.valor / c.n, 2), ROUND(c.valor - c.valor * (k.seq + 1) / c.n, 2), c.valor, 0,
       IF(c.h % 20 = 0, 'S', 'N'), c.h DIV 20 % 5, c.cobranca
FROM (
  SELECT f.id, v.valor, r.id AS cobranca, CRC32(CONCAT('cobra', f.id)) AS h,
         DATE(r.inicio) + INTERVAL CRC32(CONCAT('dia', f.id)) % (r.dias + 1) DAY AS dia,
         IF(CRC32(CONCAT('cobrada', f.id)) % 10 = 0, 0,
            FLOOR(@parcelas) + IF(CRC32(CONCAT('parcelas', f.id)) % 1000 < 1000 * (@parcelas - FLOOR(@parcelas)), 1, 0))
           AS n
  FROM pedidocliente f
  JOIN bench_valor v ON v.idPedido = f.id
  JOIN bench_rota r ON r.id = f.rota + 2 * @vendedores
) AS c
JOIN seq_0_to_19 k ON k.seq < c.n
ORDER BY c.id, k.seq;
COMMIT;

-- Goods taken back: one item in fifty, on the collecting route.
INSERT INTO recolhimentomercadoria (idPedido, idProduto, vendeu, devolveu, data, idRotaCobranca)
SELECT e.idPedido, e.id, e.qnt - 1, 1, DATE(r.inicio) + INTERVAL e.id % (r.dias + 1) DAY, r.id
FROM estoqueficha e
JOIN pedidocliente f ON f.id = e.idPedido
JOIN bench_rota r ON r.id = f.rota + 2 * @vendedores
WHERE CRC32(CONCAT('devolve', e.id)) % 50 = 0
ORDER BY e.id;
COMMIT;

-- Expenses: twelve per route, every type.
INSERT INTO despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes, idRef)
SELECT r.id, DATE(r.inicio) + INTERVAL i.seq DAY,
       ELT(1 + i.seq % 9, 35, 280, 1500, 400, 800, 120, 250, 100, 60) + CRC32(CONCAT('despesa', r.id, '/', i.seq)) % 100,
       i.seq % 9, 'LANÇAMENTO DO VENDEDOR', r.idRef
FROM bench_rota r
JOIN seq_0_to_11 i
ORDER BY r.id, i.seq;
COMMIT;

-- Connections: one a day on every trip.
INSERT INTO logconexao (idRef, dtConexao, hrConexao, versao)
SELECT r.idRef, DATE(r.inicio) + INTERVAL d.seq DAY, SEC_TO_TIME(25200 + (r.id + d.seq) % 3600), '2.4.2'
FROM bench_rota r
JOIN seq_0_to_14 d ON d.seq <= r.dias
ORDER BY DATE(r.inicio) + INTERVAL d.seq DAY, r.idRef;
COMMIT;

DROP TEMPORARY TABLE bench_valor;
DROP TEMPORARY TABLE bench_rota;
SET unique_checks = 1, foreign_key_checks = 1, autocommit = 1;

SELECT (SELECT COUNT(*) FROM rotas) AS rotas, (SELECT COUNT(*) FROM pedidocliente) AS fichas,
       (SELECT COUNT(*) FROM estoqueficha) AS itens, (SELECT COUNT(*) FROM prestacaoconta) AS pagamentos,
       (SELECT MAX(id) FROM rotas) AS rota_grande,
       (SELECT COUNT(*) FROM pedidocliente WHERE rota = (SELECT MAX(id) FROM rotas)) AS fichas_rota_grande,
       (SELECT COUNT(*) FROM prestacaoconta WHERE idRotaCobranca = (SELECT MAX(id) FROM rotas)) AS entradas_rota_grande;
