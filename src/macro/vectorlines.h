// The macro lines of the vector commands: transforms and operations on vectors, constants, statistics
// and conversions, vertex values computed from networks (V lines), and the networks changed or made
// from vectors (N lines). Each reads its operands, maps the object numbers and calls the routine that
// the menu command calls, which writes the line again.
#pragma once

namespace tulvo {

struct MacroLine;

// V lines: one vector.
bool MacroMultiplyVector(MacroLine& m);      // MUL1VEC     vector; "by"; constant
bool MacroAddConstantVector(MacroLine& m);   // ADDCONSTVEC vector; constant
bool MacroPowerVector(MacroLine& m);         // POWER1VEC   vector; "to"; exponent
bool MacroAbsoluteVector(MacroLine& m);      // ABS1VEC     vector
bool MacroInverseVector(MacroLine& m);       // INV1VEC     vector
bool MacroExpVector(MacroLine& m);           // EXP1VEC     vector
bool MacroLnVector(MacroLine& m);            // LN1VEC      vector
bool MacroSqrtVector(MacroLine& m);          // SQRT1VEC    vector
bool MacroTruncateVector(MacroLine& m);      // TRUNC1VEC   vector
bool MacroNormalizeSumVector(MacroLine& m);  // NORSUM1VEC  vector
bool MacroNormalizeMaxVector(MacroLine& m);  // NORMAX1VEC  vector
bool MacroStandardizeVector(MacroLine& m);   // STAND1VEC   vector
bool MacroReorderVector(MacroLine& m);       // REORVECT    vector; permutation
// V lines: two vectors (the second mapped with the second-vector start number).
bool MacroAddVectors(MacroLine& m);          // ADDV
bool MacroSubtractVectors(MacroLine& m);     // SUBV
bool MacroMultiplyVectors(MacroLine& m);     // MULV
bool MacroDivideVectors(MacroLine& m);       // DIVV
bool MacroMinVectors(MacroLine& m);          // MINV
bool MacroMaxVectors(MacroLine& m);          // MAXV
bool MacroFuseVectors(MacroLine& m);         // FUSEV
bool MacroRegression(MacroLine& m);          // LINREG
bool MacroCartesianToPolar(MacroLine& m);    // CARTPOL, CARTPOLN
bool MacroPolarToCartesian(MacroLine& m);    // POLCART, POLCARTN
bool MacroCorrelation(MacroLine& m);         // INFO2VEC
// V lines: new vectors of a size.
bool MacroIdentityVector(MacroLine& m);      // IDVEC       size (N, C, V or a number)
bool MacroConstantVector(MacroLine& m);      // CONSTANTVEC constant; size
// V lines: vertex values from a network.
bool MacroSumNeighbours(MacroLine& m);       // VECSUM      network; vector; direction; include
bool MacroMinNeighbours(MacroLine& m);       // VECMIN
bool MacroMaxNeighbours(MacroLine& m);       // VECMAX
bool MacroSumLineValues(MacroLine& m);       // LINESUM     network; direction
bool MacroMinLineValues(MacroLine& m);       // LINEMIN
bool MacroMaxLineValues(MacroLine& m);       // LINEMAX
bool MacroGetLoops(MacroLine& m);            // GETLOOPS    network
bool MacroGetCoordinate(MacroLine& m);       // GETCOORD    network; coordinate
bool MacroGetAllCoordinates(MacroLine& m);   // GETALLCOORD network; one number, not used
bool MacroNetworkTimesVector(MacroLine& m);  // NETVEC      network; vector; repetitions
// N lines.
bool MacroPutCoordinate(MacroLine& m);       // PUTCOORD    vector; network; kind; new
bool MacroPutLoops(MacroLine& m);            // PUTLOOPS<E|A> vector; network; new
bool MacroVectorTimesNetwork(MacroLine& m);  // VECNET<side> vector; network
bool MacroVectorTimesTwoMode(MacroLine& m);  // VEC2MNET<side> vector; network
bool MacroLineValuesFromVectors(MacroLine& m);  // NETVECT network; vector; vector; operation; new
bool MacroRemoveInsideByVector(MacroLine& m);   // REMLINCLUV<LOWER|HIGHER> network; partition; vector; new
bool MacroTwoModeRow(MacroLine& m);          // VEC2MROW    vector
bool MacroTwoModeCol(MacroLine& m);          // VEC2MCOL    vector

}  // namespace tulvo
