#pragma once

// Sheets still owed, worked out by hand for 30/04/2026. Seller 2 (JOÃO VENDEDOR) sold on route 10,
// seller 3 (MARIA VENDEDORA) on route 11. Each sheet's due date sits on an edge of its age band:
//
// sheet ficha due         days value entries (paid, discount, resta; last is latest)  owed    band
//   1    01   30/04/2026     0 100,00 none                                            100,00  A VENCER
//   2    02   29/04/2026     1 100,00 30 + 5 off, resta 65                             65,00  1 A 30
//   3    03   31/03/2026    30  80,00 20 resta 60; 10 resta 50                         50,00  1 A 30
//   4    04   30/03/2026    31  50,00 20 resta 25                   (marked: 30 vs 25)  30,00  31 A 60
//   5    05   01/03/2026    60  40,00 40 resta 0                    paid: not listed
//   6    06   28/02/2026    61  40,00 40 resta 10    (device says owing; marked)         0,00  61 A 90
//   7    07   30/01/2026    90  60,00 59,99 resta 0,01                                   0,01  61 A 90
//   8    08   29/01/2026    91  70,00 30 resta 40,01               (a cent: not marked) 40,00  MAIS DE 90
//   9    09   01/01/2026   119  25,00 10 resta 15,02               (two cents: marked)  15,00  MAIS DE 90
//  10    01   10/05/2026   -10  33,00 none (seller 3, JOSÉ D'ÁVILA, ILHÉUS)              33,00  A VENCER
//  11    10   30/04/2026     0   no items: worth nothing, not listed
//  12    12   30/05/2026   -30  10,00 none (CARLOS, ITABUNA, same street as ANA, no. 10) 10,00  A VENCER
//
// Seller 2: 310,01 in 9 sheets (3 marked); everyone: 343,01 in 10 sheets.
inline const char* const devedores = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values
 (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1), (3, 'MARIA VENDEDORA', 'MARIAV', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA A', '9', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0001', '0', 2, '2025-01-01', 1),
 (2, 'JOSÉ D''ÁVILA', 'RUA B', '1', 'PONTAL', 'ILHÉUS', 'BA', '0', '(73)99999-0002', '0', 3, '2025-01-01', 1),
 (3, 'CARLOS LIMA', 'RUA A', '10', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0003', '0', 2, '2025-01-01', 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (10, 'ROTA SUL', 'JAN', 2, 1, 1, 0, 0), (11, 'ROTA NORTE', 'JAN', 3, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (1, 1, '01', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (2, 1, '02', '2026-04-29', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (3, 1, '03', '2026-03-31', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (4, 1, '04', '2026-03-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (5, 1, '05', '2026-03-01', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (6, 1, '06', '2026-02-28', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (7, 1, '07', '2026-01-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (8, 1, '08', '2026-01-29', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (9, 1, '09', '2026-01-01', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (10, 2, '01', '2026-05-10', '2025-12-02', 0, 0, 0, 3, 11, '2025-12-02', 1),
 (11, 1, '10', '2026-04-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1),
 (12, 3, '12', '2026-05-30', '2025-12-01', 0, 0, 0, 2, 10, '2025-12-01', 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt) values
 (1, 1, 50, 2), (2, 1, 100, 1), (3, 1, 40, 2), (4, 1, 50, 1), (5, 1, 40, 1), (6, 1, 40, 1),
 (7, 1, 30, 2), (8, 1, 70, 1), (9, 1, 25, 1), (10, 1, 33, 1), (12, 1, 10, 1);
insert into prestacaoconta (id, idPedido, data, dataCadastro, prestouconta, comissao, resta, repasse, codForma, idRotaCobranca) values
 (1, 2, '2026-01-10', '2026-01-10 10:00:00', 30, 5, 65, 'N', 2, 11),
 (2, 3, '2026-01-10', '2026-01-10 10:00:00', 20, 0, 60, 'N', 0, 11),
 (3, 3, '2026-02-10', '2026-02-10 10:00:00', 10, 0, 50, 'S', 0, 11),
 (4, 4, '2026-01-10', '2026-01-10 10:00:00', 20, 0, 25, 'N', 0, 11),
 (5, 5, '2026-01-10', '2026-01-10 10:00:00', 40, 0, 0, 'A', 0, 10),
 (6, 6, '2026-01-10', '2026-01-10 10:00:00', 40, 0, 10, 'N', 1, 11),
 (7, 7, '2026-01-10', '2026-01-10 10:00:00', 59.99, 0, 0.01, 'N', 0, 11),
 (8, 8, '2026-01-10', '2026-01-10 10:00:00', 30, null, 40.01, 'N', 0, 11),
 (9, 9, '2026-01-10', '2026-01-10 10:00:00', 10, 0, 15.02, 'N', 0, 11)
)";
