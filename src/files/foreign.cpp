/*
 * Connects the foreign-format functions to a run's format table: each assignment fills one named
 * slot, so code holding the table can reach these readers and writers without including their
 * headers.
 */
#include "files/foreign.h"

#include "files/gedcom.h"
#include "files/gedcompgraph.h"
#include "files/gedcomwrite.h"
#include "files/graphml.h"
#include "files/mdlmol.h"
#include "files/molecule.h"
#include "files/ucinetdl.h"
#include "files/vega.h"
#include "run/netformats.h"

namespace tulvo {

void InstallForeignFormats(NetworkFormats& formats) {
  NetworkFormatReaders& r = formats.readers;
  r.ucinetDl = ReadUcinetDl;
  r.vegaLine = ReadVegaLine;
  r.molecule = ReadMoleculeFile;
  r.mdlMol = ReadMdlMol;
  r.gedcomOre = ReadGedcomOreGraph;
  r.gedcomPgraph = ReadGedcomPgraph;
  r.gedcomBipartite = ReadGedcomBipartitePgraph;
  NetworkFormatWriters& w = formats.writers;
  w.ucinetDlHeader = WriteUcinetDlHeader;
  w.vega = WriteVega;
  w.ballAndStick = WriteBallAndStick;
  w.oreGedcom = WriteOreAsGedcom;
  // The export-defaults window's texts are not kept yet: its initial ones.
  w.graphmlMinimal = [](Program& p, const Network& net, NetworkWriteState& ws) {
    // Both GraphML slots adapt the five-argument WriteGraphML to the slot's three arguments; they
    // differ only in the flag, false for minimal and true for complete.
    WriteGraphML(p, net, ws, false, GraphMLDefaults{});
  };
  w.graphmlComplete = [](Program& p, const Network& net, NetworkWriteState& ws) {
    WriteGraphML(p, net, ws, true, GraphMLDefaults{});
  };
}

}  // namespace tulvo
