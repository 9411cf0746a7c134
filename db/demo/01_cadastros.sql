-- Demo registries: users, suppliers, products, vehicles, municipalities and customers.
-- Every value is fixed or derived from CRC32 of a row number, so each load gives the same rows.
-- Login of the office: ADMIN / admin. The four sellers each work one region of four or five cities.

SET NAMES utf8mb4;

INSERT INTO usuarios (id, nome, login, senha, loja, nivel, ativo) VALUES
  (1, 'ADMINISTRADOR',             'ADMIN',     'admin',      'MATRIZ', 1, 1),
  (2, 'MARIA APARECIDA SOUZA',     'MARIA',     'maria123',   'MATRIZ', 2, 1),
  (3, 'JOÃO BATISTA PEREIRA',      'JOAO',      'joao123',    'MATRIZ', 5, 1),
  (4, 'ANTÔNIO CARLOS RIBEIRO',    'ANTONIO',   'antonio123', 'MATRIZ', 5, 1),
  (5, 'FRANCISCO DAS CHAGAS LIMA', 'FRANCISCO', 'chico123',   'MATRIZ', 5, 1),
  (6, 'PAULO ROBERTO ALVES',       'PAULO',     'paulo123',   'MATRIZ', 5, 1);

INSERT INTO fornecedores (id, nome) VALUES
  (1, 'TÊXTIL SANTA CLARA LTDA'),
  (2, 'CAMA MESA E BANHO SÃO JOSÉ LTDA'),
  (3, 'ALUMÍNIO REAL UTILIDADES DOMÉSTICAS'),
  (4, 'CONFECÇÕES BOA ESPERANÇA'),
  (5, 'ELETRO MINAS DISTRIBUIDORA'),
  (6, 'ATACADÃO DO LAR COMÉRCIO LTDA');

-- Products 39 and 40 are out of the catalogue (inactive) and are never loaded nor sold.
INSERT INTO produtos (id, nome, precoCusto, preco, idFornecedor, codigo, descricao, rota, dataCadastro, ativo) VALUES
  ( 1, 'JOGO DE CAMA CASAL 4 PEÇAS',        42.00,  89.90, 1, 'CB-001', 'PERCAL 150 FIOS, ESTAMPADO', 1, '2025-02-10', 1),
  ( 2, 'JOGO DE CAMA SOLTEIRO 3 PEÇAS',     29.50,  64.90, 1, 'CB-002', 'PERCAL 150 FIOS, LISO', 1, '2025-02-10', 1),
  ( 3, 'EDREDOM CASAL DUPLA FACE',          71.00, 149.90, 2, 'CB-003', 'MICROFIBRA, ENCHIMENTO 200 G', 1, '2025-02-10', 1),
  ( 4, 'COBERTOR CASAL MICROFIBRA',         55.00, 119.90, 2, 'CB-004', '', 1, '2025-02-10', 1),
  ( 5, 'MANTA PARA SOFÁ',                   31.00,  69.90, 2, 'CB-005', '', 1, '2025-02-10', 1),
  ( 6, 'TOALHA DE BANHO GIGANTE',           17.80,  39.90, 2, 'CB-006', '100% ALGODÃO', 1, '2025-02-10', 1),
  ( 7, 'JOGO DE TOALHAS 5 PEÇAS',           46.00,  99.90, 2, 'CB-007', '2 BANHO, 2 ROSTO, 1 PISO', 1, '2025-02-10', 1),
  ( 8, 'TOALHA DE ROSTO',                    9.20,  21.90, 2, 'CB-008', '', 1, '2025-02-10', 1),
  ( 9, 'PANO DE PRATO KIT 5 UN',            10.50,  24.90, 1, 'CB-009', '', 1, '2025-02-10', 1),
  (10, 'TAPETE PARA SALA 1,50 X 2,00',      58.00, 129.90, 6, 'CB-010', '', 1, '2025-02-10', 1),
  (11, 'TAPETE DE BANHEIRO KIT 3 PEÇAS',    19.90,  44.90, 6, 'CB-011', '', 1, '2025-02-10', 1),
  (12, 'CORTINA VOIL 3,00 X 2,50',          35.00,  79.90, 1, 'CB-012', '', 1, '2025-02-10', 1),
  (13, 'TRAVESSEIRO FIBRA',                 12.40,  29.90, 2, 'CB-013', '', 1, '2025-02-10', 1),
  (14, 'PROTETOR DE COLCHÃO CASAL',         26.00,  59.90, 2, 'CB-014', 'IMPERMEÁVEL', 1, '2025-02-10', 1),
  (15, 'JOGO DE PANELAS ALUMÍNIO 5 PEÇAS',  78.00, 169.90, 3, 'UD-001', 'ALUMÍNIO POLIDO', 1, '2025-03-05', 1),
  (16, 'PANELA DE PRESSÃO 4,5 L',           49.00, 109.90, 3, 'UD-002', '', 1, '2025-03-05', 1),
  (17, 'FRIGIDEIRA ANTIADERENTE 24 CM',     21.00,  49.90, 3, 'UD-003', '', 1, '2025-03-05', 1),
  (18, 'JOGO DE COPOS 6 UN',                12.00,  29.90, 6, 'UD-004', '', 1, '2025-03-05', 1),
  (19, 'JOGO DE PRATOS 12 PEÇAS',           39.00,  89.90, 6, 'UD-005', '', 1, '2025-03-05', 1),
  (20, 'FAQUEIRO INOX 24 PEÇAS',            34.00,  79.90, 3, 'UD-006', '', 1, '2025-03-05', 1),
  (21, 'GARRAFA TÉRMICA 1 L',               19.00,  44.90, 6, 'UD-007', '', 1, '2025-03-05', 1),
  (22, 'JOGO DE POTES PLÁSTICOS 10 UN',     14.50,  34.90, 6, 'UD-008', '', 1, '2025-03-05', 1),
  (23, 'ESCORREDOR DE LOUÇA INOX',          24.00,  54.90, 3, 'UD-009', '', 1, '2025-03-05', 1),
  (24, 'TOALHA DE MESA 6 LUGARES',          21.50,  49.90, 1, 'CB-015', '', 1, '2025-03-05', 1),
  (25, 'CAPA DE SOFÁ 3 LUGARES',            39.00,  89.90, 1, 'CB-016', '', 1, '2025-03-05', 1),
  (26, 'CALÇA JEANS MASCULINA',             34.00,  79.90, 4, 'CF-001', '', 1, '2025-04-01', 1),
  (27, 'CAMISETA ALGODÃO',                  11.50,  29.90, 4, 'CF-002', '', 1, '2025-04-01', 1),
  (28, 'VESTIDO FEMININO',                  29.00,  69.90, 4, 'CF-003', '', 1, '2025-04-01', 1),
  (29, 'CONJUNTO INFANTIL',                 16.00,  39.90, 4, 'CF-004', '', 1, '2025-04-01', 1),
  (30, 'CHINELO',                           10.00,  24.90, 4, 'CF-005', '', 1, '2025-04-01', 1),
  (31, 'MEIA KIT 3 PARES',                   9.00,  22.90, 4, 'CF-006', '', 1, '2025-04-01', 1),
  (32, 'CUECA KIT 3 UN',                    12.00,  29.90, 4, 'CF-007', '', 1, '2025-04-01', 1),
  (33, 'CALCINHA KIT 3 UN',                 11.00,  27.90, 4, 'CF-008', '', 1, '2025-04-01', 1),
  (34, 'RELÓGIO DE PAREDE',                 16.50,  39.90, 6, 'UD-010', '', 1, '2025-04-01', 1),
  (35, 'FERRO DE PASSAR',                   41.00,  89.90, 5, 'EL-001', '127 V', 1, '2025-04-01', 1),
  (36, 'LIQUIDIFICADOR 2 L',                64.00, 139.90, 5, 'EL-002', '127 V, 3 VELOCIDADES', 1, '2025-04-01', 1),
  (37, 'VENTILADOR DE MESA 30 CM',          73.00, 159.90, 5, 'EL-003', '127 V', 1, '2025-04-01', 1),
  (38, 'SANDUICHEIRA',                      35.00,  79.90, 5, 'EL-004', '127 V', 1, '2025-04-01', 1),
  (39, 'RÁDIO PORTÁTIL AM/FM',              44.00,  99.90, 5, 'EL-005', 'FORA DE LINHA', 1, '2025-04-01', 0),
  (40, 'LANTERNA RECARREGÁVEL',             15.00,  34.90, 5, 'EL-006', 'FORA DE LINHA', 1, '2025-04-01', 0);

INSERT INTO lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo, dtemplacamento, dttrocaoleo, oleolocal, dataCadastro) VALUES
  (1, 'CAMINHÃO BAÚ BRANCO',   'HMG3F21', 'CAMINHÃO',  '0', 1, '2019', 'VW DELIVERY 9.170',  '2019-06-14 00:00:00', '2026-10-02 00:00:00', 'AUTO POSTO SERRANO', '2025-01-20'),
  (2, 'FURGÃO PRATA',          'PXB7E45', 'FURGÃO',    '0', 1, '2021', 'RENAULT MASTER',     '2021-03-09 00:00:00', '2026-09-18 00:00:00', 'LUBRIFICANTES DO ZÉ', '2025-01-20'),
  (3, 'CAMINHONETE BAÚ AZUL',  'QOD2H67', 'CAMINHONETE', '0', 1, '2022', 'FIAT DUCATO',      '2022-08-30 00:00:00', '2026-11-05 00:00:00', 'AUTO POSTO SERRANO', '2025-01-20');

-- Cities as IBGE names them; customers keep the city name and state as text.
INSERT INTO municipios (id, iduf, nome, uf, codpais, pais, CEPMU, pktemp, CodRota) VALUES
  (3106200, 31, 'Belo Horizonte',         'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3107307, 31, 'Bocaiúva',               'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3113404, 31, 'Caratinga',              'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3119401, 31, 'Coronel Fabriciano',     'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3127701, 31, 'Governador Valadares',   'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3131307, 31, 'Ipatinga',               'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3135100, 31, 'Janaúba',                'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3135209, 31, 'Januária',               'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3143302, 31, 'Montes Claros',          'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3147006, 31, 'Paracatu',               'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3148004, 31, 'Patos de Minas',         'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3151206, 31, 'Pirapora',               'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3168606, 31, 'Teófilo Otoni',          'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3170107, 31, 'Uberaba',                'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3170206, 31, 'Uberlândia',             'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (3170404, 31, 'Unaí',                   'MG', 1058, 'BRASIL', NULL, NULL, NULL),
  (2904902, 29, 'Brumado',                'BA', 1058, 'BRASIL', NULL, NULL, NULL),
  (2911709, 29, 'Guanambi',               'BA', 1058, 'BRASIL', NULL, NULL, NULL),
  (2914802, 29, 'Itabuna',                'BA', 1058, 'BRASIL', NULL, NULL, NULL),
  (2918001, 29, 'Jequié',                 'BA', 1058, 'BRASIL', NULL, NULL, NULL),
  (2927408, 29, 'Salvador',               'BA', 1058, 'BRASIL', NULL, NULL, NULL),
  (2933307, 29, 'Vitória da Conquista',   'BA', 1058, 'BRASIL', NULL, NULL, NULL);

-- The cities of each seller's region (seller = usuarios.id) with their telephone area code;
-- the first city of a region is its largest and gets more customers.
CREATE TEMPORARY TABLE demo_cidade (idVendedor INT, ordem INT, idMunicipio INT, ddd CHAR(2));
INSERT INTO demo_cidade VALUES
  (3, 0, 3143302, '38'), (3, 1, 3135100, '38'), (3, 2, 3135209, '38'), (3, 3, 3107307, '38'), (3, 4, 3151206, '38'),
  (4, 0, 3170206, '34'), (4, 1, 3170107, '34'), (4, 2, 3148004, '34'), (4, 3, 3147006, '38'), (4, 4, 3170404, '38'),
  (5, 0, 2933307, '77'), (5, 1, 2918001, '73'), (5, 2, 2911709, '77'), (5, 3, 2904902, '77'), (5, 4, 2914802, '73'),
  (6, 0, 3127701, '33'), (6, 1, 3131307, '31'), (6, 2, 3168606, '33'), (6, 3, 3113404, '33'), (6, 4, 3119401, '31');

-- Customers 1..200 buy on the routes; each seller has the customers whose id leaves the same rest
-- when divided by 4. Customers 201..204 were registered last week and have no sheet yet.
CREATE TEMPORARY TABLE demo_cliente AS
SELECT seq AS id,
       3 + (seq - 1) % 4 AS idVendedor,
       ELT(1 + CRC32(CONCAT('cidade', seq)) % 10, 0, 0, 0, 0, 1, 1, 2, 2, 3, 4) AS ordemCidade,
       CRC32(CONCAT('nome', seq)) AS hn,
       (seq * 7) % 400 AS hs,  -- a pair of surnames of its own for each customer
       CRC32(CONCAT('cpf', seq)) % 1000000000 AS cpfBase,
       CRC32(CONCAT('fone1', seq)) AS hf1,
       CRC32(CONCAT('fone2', seq)) AS hf2,
       CRC32(CONCAT('endereco', seq)) AS he
FROM seq_1_to_204;

CREATE TEMPORARY TABLE demo_cpf AS
SELECT id, cpfBase, d1,
       IF((s2 + d1 * 2) % 11 < 2, 0, 11 - (s2 + d1 * 2) % 11) AS d2
FROM (
  SELECT id, cpfBase, s2,
         IF(s1 % 11 < 2, 0, 11 - s1 % 11) AS d1
  FROM (
    SELECT id, cpfBase,
           SUBSTR(b,1,1)*10 + SUBSTR(b,2,1)*9 + SUBSTR(b,3,1)*8 + SUBSTR(b,4,1)*7 + SUBSTR(b,5,1)*6
             + SUBSTR(b,6,1)*5 + SUBSTR(b,7,1)*4 + SUBSTR(b,8,1)*3 + SUBSTR(b,9,1)*2 AS s1,
           SUBSTR(b,1,1)*11 + SUBSTR(b,2,1)*10 + SUBSTR(b,3,1)*9 + SUBSTR(b,4,1)*8 + SUBSTR(b,5,1)*7
             + SUBSTR(b,6,1)*6 + SUBSTR(b,7,1)*5 + SUBSTR(b,8,1)*4 + SUBSTR(b,9,1)*3 AS s2
    FROM (SELECT id, cpfBase, LPAD(cpfBase, 9, '0') AS b FROM demo_cliente) AS base
  ) AS somas
) AS digitos;

INSERT INTO clientes (id, nome, apelido, cpf, rua, numero, bairro, cidade, estado, complemento,
                      contato1, contato2, obs, idRef, dataCadastro, ativo)
SELECT c.id,
       CONCAT(ELT(1 + c.hn % 40,
                'MARIA', 'JOSÉ', 'ANA', 'JOÃO', 'ANTÔNIA', 'FRANCISCO', 'FRANCISCA', 'ANTÔNIO', 'ADRIANA', 'CARLOS',
                'JULIANA', 'PAULO', 'MÁRCIA', 'PEDRO', 'FERNANDA', 'LUCAS', 'PATRÍCIA', 'LUIZ', 'ALINE', 'MARCOS',
                'SANDRA', 'RAIMUNDO', 'CONCEIÇÃO', 'SEBASTIÃO', 'APARECIDA', 'GERALDO', 'LÚCIA', 'EDSON', 'ROSÂNGELA', 'JOAQUIM',
                'TEREZINHA', 'MANOEL', 'VÂNIA', 'DIVINO', 'ELIANE', 'WAGNER', 'CLEUSA', 'VALDIR', 'GORETE', 'BENEDITO'),
              ' ',
              ELT(1 + c.hs % 20,
                'DA SILVA', 'DOS SANTOS', 'DE OLIVEIRA', 'DE SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES', 'PEREIRA', 'LIMA', 'GOMES',
                'RIBEIRO', 'CARVALHO', 'DE JESUS', 'MARTINS', 'ROCHA', 'DIAS', 'NASCIMENTO', 'ARAÚJO', 'CONCEIÇÃO', 'MOREIRA'),
              ' ',
              ELT(1 + (c.hs DIV 20) % 20,
                'CARDOSO', 'TEIXEIRA', 'BARBOSA', 'MENDES', 'FREITAS', 'CASTRO', 'CAMPOS', 'GONÇALVES', 'PINTO', 'VIEIRA',
                'SOARES', 'MOURA', 'CORREIA', 'CUNHA', 'MACHADO', 'BATISTA', 'FONSECA', 'PRATES', 'BRAGA', 'XAVIER')),
       IF(c.hn % 5 < 3,
          ELT(1 + c.hn % 40,
                'MARIA', 'ZÉ', 'ANINHA', 'JOÃO', 'TONHA', 'CHICO', 'CHICA', 'TONHO', 'DRI', 'CARLINHOS',
                'JU', 'PAULINHO', 'MARCINHA', 'PEDRINHO', 'FER', 'LUCAS', 'PATY', 'LUIZÃO', 'ALINE', 'MARQUINHO',
                'SANDRINHA', 'RAIMUNDÃO', 'CEIÇA', 'TIÃO', 'CIDA', 'GERALDINHO', 'LUCINHA', 'EDINHO', 'ROSA', 'QUINCAS',
                'TETÊ', 'MANECO', 'VANINHA', 'DIVINO', 'LIA', 'WAGUINHO', 'CLEUSINHA', 'VAL', 'GORETE', 'DITO'),
          CONCAT('DONA ', ELT(1 + c.hs % 6, 'DA PADARIA', 'DO BAR', 'DO SALÃO', 'DA FEIRA', 'DA IGREJA', 'DA ESCOLA'))),
       IF(c.cpfBase % 10 = 0, NULL,
          CONCAT(SUBSTR(LPAD(p.cpfBase, 9, '0'), 1, 3), '.', SUBSTR(LPAD(p.cpfBase, 9, '0'), 4, 3), '.',
                 SUBSTR(LPAD(p.cpfBase, 9, '0'), 7, 3), '-', p.d1, p.d2)),
       ELT(1 + c.he % 24,
           'RUA SÃO JOÃO', 'AVENIDA JUSCELINO KUBITSCHEK', 'RUA TIRADENTES', 'RUA SETE DE SETEMBRO',
           'RUA DOM PEDRO II', 'AVENIDA GETÚLIO VARGAS', 'RUA PADRE ANCHIETA', 'RUA DAS FLORES',
           'RUA SANTOS DUMONT', 'RUA RUI BARBOSA', 'RUA CORONEL PRATES', 'TRAVESSA BOA VISTA',
           'RUA SÃO JOÃO D''ÁGUA', 'RUA DOS IPÊS', 'AVENIDA BRASIL', 'RUA CASTRO ALVES',
           'RUA BELO HORIZONTE', 'RUA QUINZE DE NOVEMBRO', 'RUA JOSÉ DE ALENCAR', 'RUA DAS MANGUEIRAS',
           'AVENIDA SANTA RITA', 'RUA DOUTOR SANTOS', 'RUA NOSSA SENHORA APARECIDA', 'RUA DO ROSÁRIO'),
       IF(c.he % 17 = 0, '0', CAST(10 + (c.he DIV 24) % 1490 AS CHAR)),
       ELT(1 + (c.he DIV 7) % 14,
           'CENTRO', 'SÃO JOSÉ', 'JARDIM PRIMAVERA', 'SANTA RITA', 'VILA NOVA', 'SANTO ANTÔNIO', 'BOA VISTA',
           'MORADA DO SOL', 'ALTO DA BOA VISTA', 'JARDIM ELDORADO', 'INDEPENDÊNCIA', 'SÃO JUDAS TADEU',
           'VILA ROSA', 'CONJUNTO JOSÉ CORRÊA'),
       m.nome, m.uf,
       ELT(1 + (c.he DIV 11) % 10, '0', '0', '0', '0', 'CASA', 'FUNDOS', 'APTO 101', 'PRÓXIMO À IGREJA', 'PORTÃO VERDE', 'ESQUINA'),
       CONCAT('(', d.ddd, ')9', 8 + c.hf1 % 2, LPAD(c.hf1 DIV 2 % 1000, 3, '0'), '-', LPAD(c.hf1 DIV 2000 % 10000, 4, '0')),
       IF(c.hf2 % 5 < 2,
          CONCAT('(', d.ddd, ')9', 8 + c.hf2 % 2, LPAD(c.hf2 DIV 2 % 1000, 3, '0'), '-', LPAD(c.hf2 DIV 2000 % 10000, 4, '0')),
          NULL),
       ELT(1 + (c.hf2 DIV 5) % 8, '0', '0', '0', '0', 'BOA PAGADORA', 'LIGAR ANTES DE PASSAR', 'PAGA NO DIA 10', 'INDICADA POR VIZINHA'),
       c.idVendedor,
       IF(c.id <= 200,
          TIMESTAMP('2025-03-03') + INTERVAL c.hn % 400 DAY + INTERVAL 8 * 60 + c.hs % 600 MINUTE,
          TIMESTAMP('2027-01-09') + INTERVAL c.id - 200 DAY + INTERVAL 9 * 60 + c.hs % 480 MINUTE),
       IF(c.id IN (97, 158), 0, 1)
FROM demo_cliente c
JOIN demo_cpf p ON p.id = c.id
JOIN demo_cidade d ON d.idVendedor = c.idVendedor AND d.ordem = c.ordemCidade
JOIN municipios m ON m.id = d.idMunicipio
ORDER BY c.id;

DROP TEMPORARY TABLE demo_cpf;
DROP TEMPORARY TABLE demo_cliente;
DROP TEMPORARY TABLE demo_cidade;
