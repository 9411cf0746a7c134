#pragma once

// What the report tests print. Route 1 of João, "ROTA SUL": sheet 7 of Ana and sheet "12A" (a number that is not a whole
// number) of José, whose items include two equal lines of one product and a quantity of 125; a
// collection with an unknown payment form, one by PIX, and a transfer that no report shows; three
// expenses of two types. Route 2, João's newest, has nothing.
inline const char* const rotaSul = R"(
insert into usuarios (id, nome, login, senha, nivel, ativo) values (2, 'JOÃO VENDEDOR', 'JOAO', 'x', 5, 1);
insert into clientes (id, nome, rua, numero, bairro, cidade, estado, complemento, contato1, contato2, obs, idRef, dataCadastro, ativo) values
 (1, 'ANA SOUZA', 'RUA DAS FLORES', '10', 'CENTRO', 'ITABUNA', 'BA', 'CASA', '(73)99999-0001', '(73)98888-0001', '0', 2, '2024-01-02', 1),
 (2, 'JOSÉ D''ÁVILA', 'AV. SÃO JOÃO', '200', 'CONCEIÇÃO', 'ILHÉUS', 'BA', 'APTO 3', '(73)99999-0002', '', '0', 2, '2024-01-02', 1);
insert into produtos (id, nome, preco, ativo) values
 (1, 'ARROZ 5KG', 25.00, 1), (2, 'CAFÉ TORRADO 500G', 12.50, 1), (3, 'FEIJÃO 1KG', 9.87, 1), (4, 'PANELA DE PRESSÃO', 1234.50, 1);
insert into rotas (id, rota, mes, idRef, ativo, veiculo, kminicial, kmfinal) values
 (1, 'ROTA SUL', 'MAR', 2, 1, 1, 0, 0), (2, 'ROTA NORTE', 'ABR', 2, 1, 1, 0, 0);
insert into pedidocliente (id, idCliente, ficha, vencimento, emissao, situacao, prestouConta, resta, idRef, rota, dataCadastro, ativo) values
 (10, 1, '7', '2024-06-01', '2024-03-05', 0, 0, 0, 2, 1, '2024-03-05 14:30:00', 1),
 (11, 2, '12A', '2024-06-01', '2024-03-06', 0, 0, 0, 2, 1, '2024-03-06 00:00:00', 1);
insert into estoqueficha (idPedido, idProduto, preco, qnt) values
 (10, 2, 12.50, 3), (10, 1, 25.00, 1),
 (11, 3, 9.87, 125), (11, 2, 12.50, 2), (11, 4, 1234.50, 1), (11, 2, 12.50, 2);
insert into prestacaoconta (idPedido, data, dataCadastro, prestouconta, repasse, codForma, idRotaCobranca) values
 (11, '2024-03-07', '2024-03-07 09:15:00', 1234.50, 'N', 2, 1),
 (10, '2024-03-07', '2024-03-07 00:00:00', 20.00, 'N', 9, 1),
 (10, '2024-03-07', '2024-03-07 10:00:00', 5.00, 'S', 0, 1);
insert into despesas (idRota, dtPagamento, valor, tipoLanc, Detalhes) values
 (1, '2024-03-06', 80.00, 1, 'POSTO IPIRANGA'), (1, '2024-03-05', 10.50, 0, 'ALMOÇO'), (1, '2024-03-07', 4.50, 0, '')
)";
