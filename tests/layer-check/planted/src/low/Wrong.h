/*
 * Defines an empty struct in low whose base is in high.
 */
#pragma once

#include "high/High.h"

struct Wrong : High {};
