// Handing objects to the statistics programs R and SPSS: an R profile and script (TulvoSource.r,
// TulvoR.r) that define one matrix per network and one vector per vector with helper functions that
// save and load the program's own files, or an SPSS syntax file (TulvoSPSS.sps) with the data inline;
// then the program is started with them. Nothing comes back.
//
// Selection modes: 0 the given object alone, 1 the objects of its list whose numbers are members of the
// current cluster, 2 every object of its list.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;
struct clu1;
struct vec;

// The directory the scripts go to: NetDir, or the working directory when NetDir cannot be written.
std::string BridgeOutputDirectory(Program& p);

// Text for a double-quoted R string literal: backslashes and double quotes escaped, control characters
// as blanks.
std::string RStringLiteral(const std::string& text);
// Text for a double-quoted SPSS literal: double quotes doubled, control characters as blanks.
std::string SpssLiteral(const std::string& text);

// Whether a dense matrix of rows x cols values can be handed on; otherwise the message is shown.
bool DenseMatrixFits(Program& p, int64_t rows, int64_t cols);

// Writes TulvoSource.r and TulvoR.r and starts R (rPath) with them. True when R was started; written
// (when given) tells whether the scripts were written.
bool SendObjectsToR(Program& p, const Network* net, const vec* vector, int mode, const std::string& rPath,
                    bool* written = nullptr);

// Writes TulvoSPSS.sps (a network, or partitions and vectors) and starts SPSS with it. True when the
// data were written and SPSS was started; written tells whether the file was complete.
bool SendObjectsToSpss(Program& p, const Network* net, const clu1* partition, const vec* vector, int mode,
                       const std::string& spssPath, bool* written = nullptr);

}  // namespace tulvo
