// The kinds of object file a test or fuzz target reads through the user's entry for it (reading.h).
#pragma once

namespace tulvo::testing {

enum class ReadKind { Network, Partition, Permutation, Vector, Cluster, Hierarchy, Project, VertexLabels };

}  // namespace tulvo::testing
