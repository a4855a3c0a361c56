/*
 * Defines an empty struct with no base, includes or members.
 */
#pragma once

struct Stray {};
