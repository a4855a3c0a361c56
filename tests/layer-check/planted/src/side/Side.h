/*
 * Defines an empty struct in side whose base is in low.
 */
#pragma once

#include "low/Low.h"

struct Side : Low {};
