-- The shared database of the office program and the sellers' field application.
-- Loaded by the tests and the demo; the program itself never creates or alters tables.
-- Text compares case-insensitively (utf8mb4_general_ci): logins are matched in any case.

SET NAMES utf8mb4;

CREATE TABLE usuarios (
  id     INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome   VARCHAR(250) NOT NULL,
  login  VARCHAR(50),
  senha  VARCHAR(100),
  loja   VARCHAR(50),
  nivel  INT,
  ativo  INT,
  KEY ix_usuarios_login (login),
  KEY ix_usuarios_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE clientes (
  id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome         VARCHAR(100) NOT NULL,
  apelido      VARCHAR(100),
  cpf          VARCHAR(30),
  rua          VARCHAR(100) NOT NULL,
  numero       VARCHAR(10) NOT NULL,
  bairro       VARCHAR(100) NOT NULL,
  cidade       VARCHAR(100) NOT NULL,
  estado       VARCHAR(100) NOT NULL,
  complemento  VARCHAR(100) NOT NULL,
  contato1     VARCHAR(25) NOT NULL,
  contato2     VARCHAR(25),
  obs          VARCHAR(251) NOT NULL,
  idRef        INT NOT NULL,
  dataCadastro DATETIME NOT NULL,
  ativo        INT NOT NULL,
  KEY ix_clientes_nome (nome),
  KEY ix_clientes_cpf (cpf),
  KEY ix_clientes_idRef (idRef)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE fornecedores (
  id   INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE produtos (
  id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome         VARCHAR(100),
  precoCusto   DOUBLE,
  preco        DOUBLE,
  idFornecedor INT,
  codigo       VARCHAR(30),
  descricao    VARCHAR(250),
  rota         INT,
  dataCadastro DATE,
  ativo        INT,
  KEY ix_produtos_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE lojas (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome           VARCHAR(100),
  endereco       VARCHAR(20),
  tipo           VARCHAR(50),
  descricao      VARCHAR(100),
  ativo          INT,
  ano            VARCHAR(20),
  modelo         VARCHAR(20) NOT NULL,
  dtemplacamento DATETIME,
  dttrocaoleo    DATETIME,
  oleolocal      VARCHAR(45),
  dataCadastro   DATE,
  KEY ix_lojas_endereco (endereco)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE municipios (
  id      INT NOT NULL PRIMARY KEY,
  iduf    INT NOT NULL,
  nome    VARCHAR(55),
  uf      VARCHAR(30),
  codpais INT,
  pais    VARCHAR(20),
  CEPMU   VARCHAR(12),
  pktemp  VARCHAR(50),
  CodRota INT,
  KEY ix_municipios_uf (uf),
  KEY ix_municipios_nome (nome)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE rotas (
  id        INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  rota      VARCHAR(100) NOT NULL,
  mes       VARCHAR(100) NOT NULL,
  idRef     INT NOT NULL,
  ativo     INT NOT NULL,
  inicio    DATETIME,
  fim       DATETIME,
  veiculo   INT NOT NULL,
  kminicial FLOAT NOT NULL,
  kmfinal   FLOAT NOT NULL,
  KEY ix_rotas_idRef (idRef)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE estoquerota (
  id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idRota       INT,
  idProduto    INT,
  preco        DOUBLE,
  qnt          DOUBLE,
  brindes      INT,
  idVendedor   INT,
  idloja       INT,
  datacadastro DATETIME,
  ativo        INT,
  KEY ix_estoquerota_idRota (idRota, idProduto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE pedidocliente (
  id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idCliente    INT NOT NULL,
  ficha        VARCHAR(100) NOT NULL,
  vencimento   DATE NOT NULL,
  emissao      DATE NOT NULL,
  situacao     INT NOT NULL,
  prestouConta DOUBLE NOT NULL,
  resta        DOUBLE NOT NULL,
  idRef        INT NOT NULL,
  rota         INT NOT NULL,
  dataCadastro DATETIME NOT NULL,
  ativo        INT NOT NULL,
  KEY ix_pedidocliente_rota (rota, idRef),
  KEY ix_pedidocliente_idCliente (idCliente),
  KEY ix_pedidocliente_emissao (emissao),
  KEY ix_pedidocliente_dataCadastro (dataCadastro),
  KEY ix_pedidocliente_idRef (idRef)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE estoqueficha (
  id           INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idPedido     INT,
  idProduto    INT,
  preco        DOUBLE,
  qnt          DOUBLE,
  brindes      INT,
  dataCadastro DATETIME,
  ativo        INT,
  KEY ix_estoqueficha_idPedido (idPedido, idProduto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE prestacaoconta (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idPedido       INT NOT NULL,
  data           DATE,
  dataCadastro   DATETIME NOT NULL,
  prestouconta   DOUBLE NOT NULL,
  resta          DOUBLE,
  valorTotal     DOUBLE,
  comissao       DOUBLE,
  repasse        CHAR(1),
  codForma       INT,
  idRotaCobranca INT,
  KEY ix_prestacaoconta_idPedido (idPedido),
  KEY ix_prestacaoconta_idRotaCobranca (idRotaCobranca, repasse),
  KEY ix_prestacaoconta_data (data)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE despesas (
  id          INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idRota      INT,
  dtPagamento DATE,
  valor       DOUBLE,
  tipoLanc    INT,
  Detalhes    VARCHAR(250),
  idRef       INT,
  KEY ix_despesas_idRota (idRota, dtPagamento)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE recolhimentomercadoria (
  id             INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idPedido       INT,
  idProduto      INT,
  vendeu         DOUBLE,
  devolveu       DOUBLE,
  data           DATE,
  idRotaCobranca INT,
  KEY ix_recolhimento_idPedido (idPedido),
  KEY ix_recolhimento_idProduto (idProduto),
  KEY ix_recolhimento_idRotaCobranca (idRotaCobranca)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

CREATE TABLE logconexao (
  id        INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  idRef     INT,
  dtConexao DATE,
  hrConexao TIME,
  versao    VARCHAR(20),
  KEY ix_logconexao_idRef (idRef, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
