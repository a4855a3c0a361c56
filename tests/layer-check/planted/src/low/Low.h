/*
 * Defines an empty struct, the root of a short inheritance chain.
 */
#pragma once

struct Low {};
