#pragma once
// A low module that reaches up: the layering check must refuse it.
#include "high/b.h"
