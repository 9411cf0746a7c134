-- Demo route expenses (despesas), 12 to 16 per route, spread over the trip; route 16 has one of
-- every type. Types: 0 food, 1 fuel, 2 deposit, 3 customers' deposit, 4 money handed in,
-- 5 lodging, 6 seller's advance, 7 helper's advance, 8 other.

SET NAMES utf8mb4;

INSERT INTO despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes, idRef)
SELECT id, dtPagamento,
       CASE tipo
         WHEN 0 THEN 18 + h % 4700 / 100
         WHEN 1 THEN 180 + h % 24000 / 100
         WHEN 2 THEN 800 + h % 2700
         WHEN 3 THEN 150 + h % 750
         WHEN 4 THEN 300 + h % 12 * 100
         WHEN 5 THEN 60 + h % 120
         WHEN 6 THEN 100 + h % 6 * 50
         WHEN 7 THEN 50 + h % 4 * 50
         ELSE 15 + h % 10500 / 100
       END,
       tipo,
       CASE tipo
         WHEN 0 THEN ELT(1 + h % 4, 'ALMOÇO', 'JANTAR', 'CAFÉ DA MANHÃ', 'LANCHE NA ESTRADA')
         WHEN 1 THEN ELT(1 + h % 4, 'DIESEL S10', 'DIESEL - POSTO TREVO', 'ABASTECIMENTO COMPLETO', 'DIESEL - POSTO BR-116')
         WHEN 2 THEN ELT(1 + h % 3, 'DEPÓSITO BANCO DO BRASIL', 'DEPÓSITO CAIXA ECONÔMICA', 'DEPÓSITO BRADESCO')
         WHEN 3 THEN 'CLIENTE DEPOSITOU NA CONTA DA EMPRESA'
         WHEN 4 THEN 'DINHEIRO ENTREGUE NO ESCRITÓRIO'
         WHEN 5 THEN ELT(1 + h % 3, 'HOTEL CENTRAL', 'POUSADA DO VIAJANTE', 'HOTEL SÃO JORGE')
         WHEN 6 THEN 'ADIANTAMENTO DE COMISSÃO'
         WHEN 7 THEN 'DIÁRIA DO AJUDANTE'
         ELSE ELT(1 + h % 5, 'BORRACHARIA', 'LAVAGEM DO VEÍCULO', 'ESTACIONAMENTO', 'PEDÁGIO', 'LÂMPADA DO FAROL')
       END,
       idRef
FROM (
  SELECT r.id, r.idRef,
         ELT(1 + i.seq, 0, 1, 0, 5, 1, 6, 0, 5, 2, 7, 0, 1, 3, 4, 8, 0) AS tipo,
         DATE(r.inicio) + INTERVAL i.seq * (DATEDIFF(r.fim, r.inicio) + 1) DIV 16 DAY AS dtPagamento,
         CRC32(CONCAT('despesa', r.id, '/', i.seq)) AS h
  FROM rotas r
  JOIN seq_0_to_15 i ON i.seq < IF(r.id = 16, 16, 12 + CRC32(CONCAT('despesas', r.id)) % 5)
) AS d
ORDER BY id, dtPagamento, h;
