/*
 * Defines an empty struct that has no base and includes nothing.
 */
#pragma once

struct Low {};
