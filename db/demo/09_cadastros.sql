-- Demo registries seen in their windows: a seller who left the company (inactive) with the
-- customers he still had, customers no seller looks after yet, and an assistant who no longer
-- works in the office.

SET NAMES utf8mb4;

INSERT INTO usuarios (id, nome, login, senha, loja, nivel, ativo) VALUES
  (7, 'RAIMUNDO NONATO SILVA',   'RAIMUNDO', 'RAIMUNDO1', 'MATRIZ', 5, 0),
  (8, 'CLÁUDIA REGINA MOREIRA',  'CLAUDIA',  'CLAUDIA22', 'FILIAL', 2, 0);

INSERT INTO clientes (id, nome, apelido, cpf, rua, numero, bairro, cidade, estado, complemento,
                      contato1, contato2, obs, idRef, dataCadastro, ativo) VALUES
  (205, 'ODETE GUIMARÃES PRATES',   'DONA ODETE', '390.533.447-05', 'RUA SÃO JOÃO D''ÁGUA', '214', 'CENTRO',
   'Montes Claros', 'MG', 'CASA', '(38)99912-4410', NULL, 'CLIENTE DO RAIMUNDO', 7, '2025-05-12 10:20:00', 1),
  (206, 'GENÉSIO ALVES DE SOUZA',   'GENÉSIO', NULL, 'AVENIDA BRASIL', '1020', 'SÃO JOSÉ',
   'Janaúba', 'MG', '0', '(38)98870-1123', '(38)99950-7788', '0', 7, '2025-06-02 15:05:00', 1),
  (207, 'IRACEMA DOS REIS CARDOSO', 'IRACEMA', '853.513.468-93', 'RUA DAS FLORES', '77', 'VILA NOVA',
   'Pirapora', 'MG', 'FUNDOS', '(38)99731-0094', NULL, 'MUDOU DE CIDADE', 7, '2025-07-21 09:40:00', 0),
  (208, 'SEBASTIANA PEREIRA LOPES', NULL, NULL, 'RUA TIRADENTES', '0', 'CENTRO',
   'Salvador', 'BA', '0', '(71)99655-3021', NULL, 'INDICADA NA FEIRA', 0, '2027-01-12 11:15:00', 1),
  (209, 'WELLINGTON DA COSTA LIMA', NULL, '529.982.247-25', 'RUA RUI BARBOSA', '45', 'JARDIM ELDORADO',
   'Belo Horizonte', 'MG', 'APTO 101', '(31)98402-6615', NULL, '0', 0, '2027-01-13 16:30:00', 1);
