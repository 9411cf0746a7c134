-- The indexes the office program's statements need on the large tables of an existing database
-- (one the field application made). Adds only those missing: an index already there whose first
-- columns are the wanted ones, under any name, counts. Safe to run again; MySQL 5.7+ and MariaDB.
-- Run it with the command-line client (it changes the statement delimiter for a moment) as a user
-- allowed to alter tables and create a procedure, which it drops at the end:
--   mysql -h SERVER -u ADMIN -p DATABASE < db/indexes.sql

CREATE TEMPORARY TABLE ix_querido (
  tabela  VARCHAR(64) NOT NULL,
  nome    VARCHAR(64) NOT NULL,
  colunas VARCHAR(255) NOT NULL -- comma-separated, no spaces
);
INSERT INTO ix_querido (tabela, nome, colunas) VALUES
  ('pedidocliente',          'ix_pedidocliente_rota',          'rota,idRef'),
  ('pedidocliente',          'ix_pedidocliente_idCliente',     'idCliente'),
  ('pedidocliente',          'ix_pedidocliente_dataCadastro',  'dataCadastro'),
  ('pedidocliente',          'ix_pedidocliente_idRef',         'idRef'),
  ('estoqueficha',           'ix_estoqueficha_idPedido',       'idPedido,idProduto'),
  ('prestacaoconta',         'ix_prestacaoconta_idPedido',     'idPedido'),
  ('prestacaoconta',         'ix_prestacaoconta_idRotaCobranca', 'idRotaCobranca,repasse'),
  ('recolhimentomercadoria', 'ix_recolhimento_idPedido',       'idPedido'),
  ('recolhimentomercadoria', 'ix_recolhimento_idProduto',      'idProduto'),
  ('recolhimentomercadoria', 'ix_recolhimento_idRotaCobranca', 'idRotaCobranca'),
  ('estoquerota',            'ix_estoquerota_idRota',          'idRota,idProduto'),
  ('despesas',               'ix_despesas_idRota',             'idRota,dtPagamento'),
  ('clientes',               'ix_clientes_idRef',              'idRef'),
  ('clientes',               'ix_clientes_nome',               'nome'),
  ('clientes',               'ix_clientes_cpf',                'cpf'),
  ('rotas',                  'ix_rotas_idRef',                 'idRef');

-- every index there is, as its columns in order
CREATE TEMPORARY TABLE ix_existente AS
SELECT table_name AS tabela, index_name AS nome,
       GROUP_CONCAT(column_name ORDER BY seq_in_index SEPARATOR ',') AS colunas
FROM information_schema.statistics
WHERE table_schema = DATABASE()
GROUP BY table_name, index_name;

CREATE TEMPORARY TABLE ix_falta AS
SELECT CONCAT('ALTER TABLE `', q.tabela, '` ADD INDEX `', q.nome, '` (`', REPLACE(q.colunas, ',', '`,`'), '`)') AS ddl
FROM ix_querido q
WHERE NOT EXISTS (SELECT 1 FROM ix_existente e
                  WHERE e.tabela = q.tabela AND CONCAT(e.colunas, ',') LIKE CONCAT(q.colunas, ',%'));

-- adds them one by one (a statement made of text runs only as a prepared one)
DROP PROCEDURE IF EXISTS ix_adiciona;
DELIMITER //
CREATE PROCEDURE ix_adiciona()
BEGIN
  mais: LOOP
    SET @ddl = (SELECT MIN(ddl) FROM ix_falta);
    IF @ddl IS NULL THEN
      LEAVE mais;
    END IF;
    DELETE FROM ix_falta WHERE ddl = @ddl;
    PREPARE ix FROM @ddl;
    EXECUTE ix;
    DEALLOCATE PREPARE ix;
  END LOOP;
END //
DELIMITER ;
CALL ix_adiciona();
DROP PROCEDURE ix_adiciona;

DROP TEMPORARY TABLE ix_falta;
DROP TEMPORARY TABLE ix_existente;
DROP TEMPORARY TABLE ix_querido;
