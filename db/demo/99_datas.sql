-- Moves every date and moment of the demo by the same whole number of days, so that its newest
-- sheet is stamped on the day the demo is loaded (its route, the newest, ended the day before):
-- the windows that open on the last days, such as the orders browser's last 30 days, find the
-- demo there on any day. Intervals between rows stay as they were, so the settlement of a route
-- reads the same. The names and months of the routes follow the new start of the trip.
-- @demo_hoje, when set before this file, names that day instead of today (the pictures of the
-- windows are taken on a fixed day).
-- Keep this file last: it moves the rows of every file loaded before it, in every table.

SET NAMES utf8mb4;

SELECT COALESCE(DATEDIFF(COALESCE(@demo_hoje, CURDATE()), MAX(dataCadastro)), 0) INTO @dias FROM pedidocliente;

CREATE TEMPORARY TABLE demo_meses (mes INT PRIMARY KEY, nome VARCHAR(20));
INSERT INTO demo_meses VALUES (1, 'JANEIRO'), (2, 'FEVEREIRO'), (3, 'MARÇO'), (4, 'ABRIL'), (5, 'MAIO'),
  (6, 'JUNHO'), (7, 'JULHO'), (8, 'AGOSTO'), (9, 'SETEMBRO'), (10, 'OUTUBRO'), (11, 'NOVEMBRO'), (12, 'DEZEMBRO');

-- "VALE DO AÇO 11/2026" and "NOVEMBRO/2026", where they name the month the trip started
UPDATE rotas
SET rota = CONCAT(LEFT(rota, CHAR_LENGTH(rota) - 7), DATE_FORMAT(inicio + INTERVAL @dias DAY, '%m/%Y'))
WHERE rota LIKE CONCAT('% ', DATE_FORMAT(inicio, '%m/%Y'));

UPDATE rotas
JOIN demo_meses antes ON antes.mes = MONTH(inicio)
JOIN demo_meses depois ON depois.mes = MONTH(inicio + INTERVAL @dias DAY)
SET rotas.mes = CONCAT(depois.nome, '/', YEAR(inicio + INTERVAL @dias DAY))
WHERE rotas.mes = CONCAT(antes.nome, '/', YEAR(inicio));

DROP TEMPORARY TABLE demo_meses;

DELIMITER ;;
CREATE PROCEDURE demo_move_datas(dias INT)
BEGIN
  DECLARE fim INT DEFAULT 0;
  DECLARE tabela, coluna VARCHAR(64);
  DECLARE colunas CURSOR FOR
    SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS
    WHERE TABLE_SCHEMA = DATABASE() AND DATA_TYPE IN ('date', 'datetime', 'timestamp');
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET fim = 1;
  OPEN colunas;
  cada: LOOP
    FETCH colunas INTO tabela, coluna;
    IF fim THEN
      LEAVE cada;
    END IF;
    EXECUTE IMMEDIATE CONCAT('UPDATE `', tabela, '` SET `', coluna, '` = `', coluna, '` + INTERVAL ', dias, ' DAY');
  END LOOP;
  CLOSE colunas;
END;;
DELIMITER ;

CALL demo_move_datas(@dias);
DROP PROCEDURE demo_move_datas;
