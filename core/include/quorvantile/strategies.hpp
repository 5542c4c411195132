#pragma once
// The strategy drivers behind "dls", "iddfs", "ida_star", "beam" and
// "bidirectional", one header each under strategies/, and the frame they share
// (strategies/frame.hpp): timing, the counts record, the success result, path
// pricing and the two ways of rebuilding a path from parent links.
//
// Every driver asks a space for successors through `neighbors(node)`, except
// that IDA* fills lists it keeps through `neighbors_into` on the spaces whose
// `neighbors` is declared to be just that (no one can tell the two apart there);
// none of them reopens a node, builds a tree or stops on a node limit. The
// depth-first drivers walk with an explicit stack of frames, so a depth limit as
// large as a machine word cannot exhaust the call stack.

#include "quorvantile/strategies/beam.hpp"
#include "quorvantile/strategies/bidirectional.hpp"
#include "quorvantile/strategies/depth_limited.hpp"
#include "quorvantile/strategies/frame.hpp"
#include "quorvantile/strategies/ida_star.hpp"
