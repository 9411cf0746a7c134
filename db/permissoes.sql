-- The rights of RETAGUARDA's accounts on its database, as two MariaDB roles:
--   retaguarda_escritorio  the office program: exactly the tables and operations it uses
--   retaguarda_relatorios  retaguarda-relatorios: reads what the reports print, writes nothing
-- Run it as an administrator on the database itself (the one named after the client's options):
--   mariadb -u ADMIN -p retaguarda < db/permissoes.sql
-- Tables are named without their database, so the grants go to the current one; with none chosen
-- the first grant stops with "No database selected". Running it again changes nothing. The roles
-- are the server's: on a server holding several of the program's databases, a role holds the rights
-- on each database the script ran on.
-- Then give each account its role, as its default (the programs never choose a role):
--   CREATE USER 'maria'@'%' IDENTIFIED BY '...';
--   GRANT retaguarda_escritorio TO 'maria'@'%';
--   SET DEFAULT ROLE retaguarda_escritorio FOR 'maria'@'%';

CREATE ROLE IF NOT EXISTS retaguarda_escritorio;
CREATE ROLE IF NOT EXISTS retaguarda_relatorios;

-- registries: customers (deleted from their list), users and sellers, vehicles, products and routes
-- (never deleted), the cities' names tidied by the registries' maintenance
GRANT SELECT, INSERT, UPDATE, DELETE ON clientes TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE, DELETE ON usuarios TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE, DELETE ON lojas TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE ON produtos TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE ON rotas TO retaguarda_escritorio;
GRANT SELECT, UPDATE ON municipios TO retaguarda_escritorio;
GRANT SELECT ON fornecedores TO retaguarda_escritorio;
-- a route's stock, the sheets and their items typed in the office, the settlement's expenses
GRANT SELECT, INSERT, UPDATE, DELETE ON estoquerota TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE, DELETE ON pedidocliente TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE, DELETE ON estoqueficha TO retaguarda_escritorio;
GRANT SELECT, INSERT, UPDATE, DELETE ON despesas TO retaguarda_escritorio;
-- written by the field application: the office reads them, and deletes a wrong return
GRANT SELECT ON prestacaoconta TO retaguarda_escritorio;
GRANT SELECT, DELETE ON recolhimentomercadoria TO retaguarda_escritorio;
GRANT SELECT ON logconexao TO retaguarda_escritorio;

-- the reports: of the users only who they are, never their logins and passwords
GRANT SELECT (id, nome) ON usuarios TO retaguarda_relatorios;
GRANT SELECT ON clientes TO retaguarda_relatorios;
GRANT SELECT ON produtos TO retaguarda_relatorios;
GRANT SELECT ON rotas TO retaguarda_relatorios;
GRANT SELECT ON estoquerota TO retaguarda_relatorios;
GRANT SELECT ON pedidocliente TO retaguarda_relatorios;
GRANT SELECT ON estoqueficha TO retaguarda_relatorios;
GRANT SELECT ON prestacaoconta TO retaguarda_relatorios;
GRANT SELECT ON recolhimentomercadoria TO retaguarda_relatorios;
GRANT SELECT ON despesas TO retaguarda_relatorios;
