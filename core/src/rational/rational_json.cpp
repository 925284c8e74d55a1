// The readers and writers of the fraction shape, instantiated once.

#include "rational/rational_json.h"

QM_RECORD_INSTANTIATE(rational::Fraction);
