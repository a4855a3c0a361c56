/*
 * Defines an empty struct whose base comes from the side directory.
 */
#pragma once

#include "side/Side.h"

struct Both : Side {};
