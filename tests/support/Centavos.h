#pragma once

// Prices and amounts finer than a cent, as the field application writes them, on route 90 of
// seller 90 ("ROTA FRACIONADA - PAULO VENDEDOR"): one sheet of 3 × 3,3333, three collections in cash
// of 3,3333, three meal expenses of 3,3333. Each sum is 9,9999 and prints as 10,00; stored at two
// decimals it would be 9,99. Ids from 90 on, so it goes on top of any other fixture.
inline const char* const centavos = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (90, 'PAULO VENDEDOR', 'PAULO', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo) values
 (90, 'RITA FRAÇÃO', 'RUA DO TROCO', '3', 'CENTRO', 'ITABUNA', 'BA', '0', '(73)99999-0090', '', '0', 90, '2024-01-02', 1);
insert into produtos (id, nome, preco, ativo) values (90, 'LINHA DE COSTURA', 3.3333, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values (90, 'ROTA FRACIONADA', 'JUN', 90, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (900, 90, '33', '2024-09-01', '2024-06-03', 0, 0, 0, 90, 90, '2024-06-03 10:00:00', 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt) values (900, 90, 3.3333, 3);
insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (900, '2024-06-04', '2024-06-04 09:00:00', 3.3333, 'N', 0, 90),
 (900, '2024-06-04', '2024-06-04 09:01:00', 3.3333, 'N', 0, 90),
 (900, '2024-06-04', '2024-06-04 09:02:00', 3.3333, 'N', 0, 90);
insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes) values
 (90, '2024-06-03', 3.3333, 0, 'CAFÉ'), (90, '2024-06-04', 3.3333, 0, 'ALMOÇO'), (90, '2024-06-05', 3.3333, 0, 'JANTAR')
)";
