#pragma once

// The seller's balance worked out by hand. Seller 2 JOÃO, route 1 "ROTA LESTE" (May 2024, closed)
// with two sheets worth 200,00 and 150,50, every kind of entry and every expense type; route 2
// (open) has nothing; route 3 has one cash collection and an advance larger than its commission.
//
// Route 1                                   cash account         commission account
//   sheets 200,00 + 150,50 = 350,50                                30 % = 105,15
//   collection DINHEIRO 120,00                 +120,00
//   collection DINHEIRO  30,25                 + 30,25
//   collection PIX 50,00, unknown form 7,00    (not in hand)
//   cash sale DINHEIRO 40,00                   + 40,00              30 % = 12,00
//   cash sale CARTÃO 60,00                     (not in hand)        30 % = 18,00
//   transfer DINHEIRO 25,00                    (not counted)
//   ALIMENTAÇÃO 15,50  COMBUTÍVEL 80,00
//   HOSPEDAGEM 45,00   OUTROS 4,25             -144,75 trip costs
//   DEPÓSITO 50,00  DEPÓSITO DE CLIENTE 10,00
//   DINHEIRO 20,00                             - 80,00 handed in
//   VALE DO VENDEDOR 30,00  DO AJUDANTE 12,00  - 42,00 advances     - 42,00
//   expense of unknown type 12: 99,00          (nowhere)
//   balance                                    190,25 - 144,75 - 80,00 - 42,00 = -76,50: the company owes
//                                                                  135,15 - 42,00 = 93,15: the company owes
// Route 3: collection DINHEIRO 100,00, VALE DO VENDEDOR 50,00, no sales
//   cash 100,00 - 50,00 = 50,00: the seller owes;  commission 0,00 - 50,00 = -50,00: the seller owes
inline const char* const rotaAcerto = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA DAS FLORES', '10', 'CENTRO', 'ITABUNA', 'BA', 'CASA', '(73)99999-0001', '', '0', 2, '2024-01-02', 1);
insert into rotas (id, rota, mes, idRef, ativo, inicio, fim, veiculo, kminicial, kmfinal) values
 (1, 'ROTA LESTE', 'MAIO/2024', 2, 0, '2024-05-06 07:00:00', '2024-05-18 17:00:00', 1, 0, 0),
 (2, 'ROTA OESTE', 'MAIO/2024', 2, 1, '2024-05-27 07:00:00', '2024-06-08 17:00:00', 1, 0, 0),
 (3, 'ROTA NORTE', 'JUNHO/2024', 2, 1, '2024-06-10 07:00:00', '2024-06-20 17:00:00', 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '01', '2024-08-01', '2024-05-07', 0, 0, 0, 2, 1, '2024-05-07 10:00:00', 1),
 (11, 1, '02', '2024-08-01', '2024-05-08', 0, 0, 0, 2, 1, '2024-05-08 10:00:00', 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt) values (10, 1, 100.00, 2), (11, 1, 150.50, 1);
insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (10, '2024-05-09', '2024-05-09 09:00:00', 120.00, 'N', 0, 1),
 (11, '2024-05-09', '2024-05-09 09:10:00', 30.25, 'N', 0, 1),
 (10, '2024-05-09', '2024-05-09 09:20:00', 50.00, 'N', 2, 1),
 (11, '2024-05-09', '2024-05-09 09:30:00', 7.00, 'N', 9, 1),
 (10, '2024-05-10', '2024-05-10 09:00:00', 40.00, 'A', 0, 1),
 (11, '2024-05-10', '2024-05-10 09:10:00', 60.00, 'A', 1, 1),
 (10, '2024-05-11', '2024-05-11 09:00:00', 25.00, 'S', 0, 1),
 (10, '2024-06-12', '2024-06-12 09:00:00', 100.00, 'N', 0, 3);
insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes) values
 (1, '2024-05-07', 15.50, 0, 'ALMOÇO'), (1, '2024-05-07', 80.00, 1, 'POSTO'), (1, '2024-05-08', 45.00, 5, 'HOTEL'),
 (1, '2024-05-08', 4.25, 8, 'BALSA'), (1, '2024-05-09', 50.00, 2, ''), (1, '2024-05-09', 10.00, 3, ''),
 (1, '2024-05-10', 20.00, 4, ''), (1, '2024-05-10', 30.00, 6, ''), (1, '2024-05-11', 12.00, 7, ''),
 (1, '2024-05-11', 99.00, 12, 'TIPO ESTRANHO'), (3, '2024-06-11', 50.00, 6, '')
)";
