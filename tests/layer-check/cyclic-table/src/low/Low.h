/*
 * Defines an empty struct that needs no other header to compile.
 */
#pragma once

struct Low {};
