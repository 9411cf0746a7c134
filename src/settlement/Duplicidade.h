#pragma once

// Removes one item line of the sheet for each product that has more than one line on it; the
// removed line's quantity is not carried over. A product on three lines needs two runs.
// Returns how many lines it removed.
int ResolverDuplicados(int CodPedido);
