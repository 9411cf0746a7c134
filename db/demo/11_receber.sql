-- What the receivables window has to show the office beyond the sheets still owed (the sheets of
-- every age come from the dates and payments above: due 120 days after issue, a fifth never
-- collected, partial payments):
-- * the field application's `resta` out of step on one partial payment: 15,00 more than the sheet
--   still owes, on the sheet and on its latest entry;
-- * on route 11, sheet "30" lost (a gap) and the route's last sheet typed again as "31" (a repeat).

SET NAMES utf8mb4;

SELECT MIN(id) INTO @diverge FROM prestacaoconta WHERE repasse = 'N' AND resta > 0 AND idRotaCobranca = 13;
UPDATE prestacaoconta SET resta = resta + 15 WHERE id = @diverge;
UPDATE pedidocliente p JOIN prestacaoconta e ON e.idPedido = p.id SET p.resta = e.resta WHERE e.id = @diverge;

SELECT id INTO @perdida FROM pedidocliente WHERE rota = 11 AND ficha = '30';
DELETE FROM recolhimentomercadoria WHERE idPedido = @perdida;
DELETE FROM prestacaoconta WHERE idPedido = @perdida;
DELETE FROM estoqueficha WHERE idPedido = @perdida;
DELETE FROM pedidocliente WHERE id = @perdida;

UPDATE pedidocliente SET ficha = '31'
WHERE id = (SELECT id FROM (SELECT MAX(id) AS id FROM pedidocliente WHERE rota = 11) AS ultima);
