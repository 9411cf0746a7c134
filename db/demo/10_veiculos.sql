-- More vehicles for the vehicle registry: a motorcycle without its dates yet, and a van no longer
-- in use (inactive, so the route registry does not offer it).
INSERT INTO lojas (id, nome, endereco, tipo, descricao, ativo, ano, modelo, dtemplacamento, dttrocaoleo, oleolocal, dataCadastro) VALUES
  (4, 'MOTO VERMELHA',         'RTA4C19', 'MOTO',      '0', 1, '0', 'HONDA CG 160',       NULL,                  NULL,                  NULL,                  '2025-08-04'),
  (5, 'KOMBI BRANCA (VENDIDA)', 'GKZ1B08', 'FURGÃO',   '0', 0, '0', 'VW KOMBI',           '2012-05-22 00:00:00', '2024-02-10 00:00:00', 'OFICINA SÃO JOÃO',    '2025-01-20');
