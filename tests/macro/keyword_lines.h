// One line of every keyword of the seven interpreters, as the commands write them ("@" stands for the
// run's directory), and the helpers of the tests that play them all.
#pragma once

#include <filesystem>
#include <string>

namespace tulvo::testing {

// "@" in a line stands for the run's directory.
inline std::string InDir(std::string line, const std::string& dir) {
  // Each '@' is replaced; there is no escape for it. The search goes on behind the inserted text,
  // not at its start, so a directory name that itself holds '@' is not expanded again and the loop
  // ends. With dir = "/tmp/r" (6 characters) a line starting "@/n.net" has its mark at 0; the
  // search resumes at 6, on the slash. An empty dir works too: each pass then removes one mark.
  for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + dir.size()))
    line.replace(at, 1, dir);
  // The line was taken by value, so the edits touched the function's own copy and the caller can
  // fill in the same template for another directory. A line with no '@', such as S 1 DS, comes
  // back as it was. No quotes are added around the directory: a template whose path may hold
  // blanks has to bring its own.
  return line;
}

// The macro that reads the runs' objects from the files in `d`: two networks, three partitions, a
// permutation, two vectors, a cluster and a hierarchy.
inline std::string ReadEveryObject(const std::string& d) {
  // Only text is built here. The eight files named below must be in `d`, under exactly these
  // names, before the macro is played. The text carries no header such as NETBEGIN, and operands
  // of a macro without a header are just shifted by the run's start number; with start 0 the
  // number written is the number of the object.
  std::string macro;
  // Networks 1 and 2 come from one file, so the operands of a line like N 3 FUSE 1 2 agree in
  // size; C 3 repeats C 1 in the same way, and C 4 MERGEP 1 2 3 needs all three partitions.
  // Objects are numbered in the order they are made, so the entries of one kind must stay in
  // rising order. A new keyword line that uses a higher operand number needs another entry here.
  for (const char* line : {"N 1 RDN \"@/n.net\"", "N 2 RDN \"@/n.net\"", "C 1 RDC \"@/a.clu\"", "C 2 RDC \"@/b.clu\"",
                           "C 3 RDC \"@/a.clu\"", "P 1 RDP \"@/p.per\"", "V 1 RDV \"@/v.vec\"", "V 2 RDV \"@/w.vec\"",
                           "S 1 RDS \"@/s.cls\"", "H 1 RDH \"@/h.hie\""})
    macro += InDir(line, d) + "\r\n";
  // The last line is ended with CR LF too, so a caller can append a keyword line straight to the
  // result; without it the two would run together. For d = "/tmp/r" the text has ten lines and
  // opens with N 1 RDN "/tmp/r/n.net".
  return macro;
}

// The working directory of the process is the run's own while a test runs: some file operands (the
// dendrogram of HIERCL) are taken with the range scanner and cannot hold a path.
struct InDirectory {
  // The initializer list runs ahead of the body, so `before` gets the directory the process was
  // in; saved after the change it would hold `dir`, and nothing would be restored. The working
  // directory belongs to the whole process, so tests that use this must not run side by side in
  // one process. It has to be a named object: a temporary is destroyed at the end of its
  // statement, which would switch back before the test plays a line.
  explicit InDirectory(const std::string& dir) : before(std::filesystem::current_path()) {
    // A relative `dir` is resolved against the directory current at this moment, so a nested
    // object counts from the outer one's directory. If `dir` does not exist the call throws; the
    // constructor has not finished then, so the destructor does not run, and the old directory is
    // still the current one. Relative paths used after this line are looked up below `dir`.
    std::filesystem::current_path(dir);
  }
  // Runs on every normal way out of the scope, a failed ASSERT included, since that returns from
  // the test function. Nested objects unwind innermost first, so each goes back to the directory
  // its own constructor found. The directory in `before` must still exist by then: the call throws
  // if it cannot change to it, and an exception leaving this destructor ends the process.
  ~InDirectory() { std::filesystem::current_path(before); }
  // current_path() yields an absolute path, so the way back does not depend on where the process
  // stands when the destructor runs. Changing this value in between would send the process
  // elsewhere at the end of the scope.
  std::filesystem::path before;
};

// One line per keyword, written as the commands write them.
inline const char* const kEveryKeyword[] = {
    // Clusters.
    "S 2 RDS \"@/s.cls\"", "S 1 WS \"@/o.cls\"", "S 1 DS", "S 1 DS1", "S 2 MCLS 1 [1-2] (6)",
    "S 1 CLSADJ 1 1 [3] (6)", "S 2 HIECLS 1 a", "S 2 EMPTYCLS", "S 1 DELCLS 2", "S 1 ADDCLS 5", "S 1 ADDCLSR 6",
    "S 2 COMCLS (6)", "S 1 CLSNAME mine", "S 1 WDEFLC \"@/o.txt\" (3)",
    // Hierarchies.
    "H 2 MHIE 1 0", "H 2 MHIEUP 1 0", "H 2 MHIEDN 1 0", "H 2 RDH \"@/h.hie\"", "H 1 WH \"@/o.hie\"", "H 1 DH",
    "H 1 DH1", "H 1 CHTYPE [a,1]", "H 1 CHNAME [a,c]", "H 2 PETRIH 1 1 [2]", "H 2 HIERCL 1 2 1 dendro.eps (6)",
    "H 1 HIERDENDRO 1 \"@/o.eps\" 1", "H 1 INFOHIE 1 1", "H 1 INFOHIE1 1 1", "H 1 HIENAME mine",
    "H 2 CRCHIER 1 1 3", "H 2 SYMACIKL 1",
    // Networks: files, names, checks.
    "N 3 RDN \"@/n.net\"", "N 3 RDTUV \"@/o.tuv\"", "N 3 RDTIM \"@/o.tim\"", "N 1 WN \"@/o.net\" 1",
    "N 1 WNC \"@/o.net\" 1 1", "N 1 WRTUV \"@/o.tuv\"", "N 1 WTIM \"@/o.tim\"", "N 1 WTABNET \"@/o.txt\"",
    "N 1 WRITER /bin/false", "N 1 WRITESPSSNET 1 /bin/false", "N 3 ADDLABNET 1 \"@/n.net\" 1", "N 1 DN", "N 1 DN1",
    "N 1 NETNAME mine", "N 1 2MODE 1 1", "N 1 WARN 100",
    // Generated networks.
    "N 3 RNDNS 1 2 6", "N 3 RNDNF 1 2 6", "N 3 RNDNFS 8 6", "N 3 RNDNFF 8 6", "N 3 ERDREN [6, 2.000, 1, 3] (6)",
    "N 3 SMALLWORLD 6 1 0.100", "N 3 SCALEF [1 1 6 2 2 0.500 0.500 0.000 0.000] (6)",
    "N 3 EXTRND 2 1 0.500 0.500 6", "N 3 EXTRNDS 2 1 0.500 0.500 6", "N 3 RNDNP 1 1 TRUE (6)", "N 3 RNDNPUN 1 (6)",
    "N 3 RNDNPINOUT 1 2 (6)", "N 3 PART2MODE 1 1", "N 3 PART2MODENET 1 1 1", "N 3 VEC2MROW 1", "N 3 VEC2MCOL 1",
    "N 3 HIERNET 1 1", "N 3 HIERNETUL 1 1 1",
    // Transforms of one network.
    "N 3 TRAN 1 (6)", "N 3 DEFAULTLAB 1 (6)", "N 3 ETOA 1 (6)", "N 3 ATOE 1 (6)", "N 3 SIMPLS 1 (6)",
    "N 3 SIMPLD 1 (6)", "N 3 SIMPLMIN 1 (6)", "N 3 SIMPLMAX 1 (6)", "N 3 SIMPLSINGLE 1 (6)", "N 3 DLOOPS 1 (6)",
    "N 3 BATOESUM 1 (6)", "N 3 BATOEMIN 1 (6)", "N 3 BATOEMAX 1 (6)", "N 3 BATOAMIN 1 (6)", "N 3 BATOA45MAX 1 (6)",
    "N 3 REMEDG 1 (6)", "N 3 REMARC 1 (6)", "N 3 REMUPPER 1 (6)", "N 3 REMLOWER 1 (6)", "N 3 SORTLINE 1 (6)",
    "N 3 SORTLINEASC 1 (6)", "N 3 SORTLINEDESC 1 (6)", "N 3 TRAN2M 1 (6)", "N 3 1MODE2MODE 1 (6)",
    "N 3 2MODE1MODE 1 (6)", "N 3 2MODE1MODESIMPLE 1 1 (6)", "N 3 VALTOLAB 1 (6)", "N 1 ADDSIBL1 1 (6)",
    "N 1 ADDSIBL0 1 (6)", "N 3 ADDSS 1 1.000 (8)", "N 3 NCOPY 1 2 (8)", "N 3 RED 1 (6)", "N 3 REDB 1 (6)",
    "N 3 FLOWRED 1 (6)",
    // Line values and relations.
    "N 3 MULLINVAL 1 by 2.000 1 (6)", "N 3 ADDLINVAL 1 1.000 1 (6)", "N 3 MINCONSTLINVAL 1 1.500 1 (6)",
    "N 3 MAXCONSTLINVAL 1 1.500 1 (6)", "N 3 POWERLINVAL 1 to 2.000 1 (6)", "N 3 ABSLINVAL 1 1 (6)",
    "N 3 ABSSQRTLINVAL 1 1 (6)", "N 3 TRUNCLINVAL 1 1 (6)", "N 3 EXPLINVAL 1 1 (6)", "N 3 LNLINVAL 1 1 (6)",
    "N 3 NORSUMLINVAL 1 1 (6)", "N 3 NORMAXLINVAL 1 1 (6)", "N 3 RECODEN 1 1 \"1 2\" (6)",
    "N 3 REMLINL 1 1.500 (6)", "N 3 REMLINH 1 1.500 (6)", "N 3 REMLININT 1 -1.000 1.500 (6)",
    "N 3 REMLINVALVERT 1 1 1 0 (6)", "N 3 MULTEXTR 1 [1] (6)", "N 3 CANONREL 1 1 (6)", "N 3 LINVALTORELNUM 1 (6)",
    "N 3 RELNUMTOLINVAL 1 (6)", "N 1 CHRELNUMLAB 1 [1] 2 \"two\" (6)", "N 3 PARTTOMRN 1 1 (6)",
    "N 3 MRNTO3MODE 1 (6)",
    // Networks with partitions, clusters, hierarchies and permutations.
    "N 3 SHR 1 1 [2 ,0,1] (3)", "N 3 SHR 1 1 [-10   0.500,0,2] (3)", "N 3 SHRH 1 1  [2] (2)",
    "N 3 EXT 1 1 [1-2] 1 (4)", "N 3 EXT2M 1 1 [1] [2] (4)", "N 3 REMVERT 1 [1] 1 (5)", "N 3 EXTS 1 1 1 (3)",
    "N 3 REMLINCLU 1 1 [1] 1 (6)", "N 3 REMBETWCLU 1 1 1 (6)", "N 3 REMBTW2CLUE 1 1 1 2 1 (6)",
    "N 3 REMBTW2CLUA 1 1 1 2 1 (6)", "N 3 ETOAINC 1 1 1 DEL (6)", "N 3 ETOADEC 1 1 1 KEEP (6)",
    "N 3 INVRED 1 1 (6)", "N 3 MCCABE 1 1 (6)", "N 3 DEGRED 1 2 1 0 1 (6)", "N 3 DEGREDCLS 1 1 2 1 0 1 (6)",
    "N 3 IDENT 1 1 (3)", "N 3 REOR 1 1 (6)", "N 3 TIMEALLXXXXXX 1 1 2 1", "N 3 TIMEDIFPARVEC 1 1 1 1 2 1",
    "N 3 TIMEINTXXXXXX 1 1 2 1", "N 1 ADDTIMEINT 1 1 2", "N 3 AFFIL 1 TRUE FALSE FALSE",
    "N 3 AFFILMRN 1 1 TRUE FALSE FALSE", "N 3 AFFILMULT 1 TRUE FALSE", "N 1 VERTCLUST 1 1 4",
    "N 1 CLUSTVERT 1 1 4",
    // Two networks, and networks with vectors.
    "N 3 FUSE 1 2", "N 3 ADDNET 1 2", "N 3 INTERSECT 1 2 1", "N 3 DIFFERENCE 1 2", "N 3 CROSSINTERSECT 1 2 1",
    "N 3 CROSSDIFFERENCE 1 2", "N 3 MULTIPLYNET 1 2 1", "N 3 ADDEXP 1 2 1", "N 1 SHRCOORC 1 2 1 0",
    "N 1 SHRCOORH 1 2 1", "N 1 PUTCOORD 1 1 1 1", "N 1 PUTLOOPSA 1 1 1", "N 3 VECNET1 1 1", "N 3 VEC2MNET1 1 1",
    "N 3 NETVECT 1 1 2 1 1", "N 3 REMLINCLUVA 1 1 1 1",
    // Paths, flows and analyses.
    "N 3 SHP1N 1 1 3", "N 3 SHP1C 1 1 3", "N 3 SHPLN 1 1 3", "N 3 SHPLC 1 1 3", "N 3 SHPA1N 1 1 3 0",
    "N 3 SHPA1C 1 1 3 0", "N 3 SHPALN 1 1 3 0", "N 3 SHPALC 1 1 3 0", "N 3 MAXF1N 1 1 3", "N 3 MAXF1C 1 1 3",
    "N 3 MAXFLN 1 1 3", "N 3 MAXFLC 1 1 3", "N 3 MAFLNN 1 1", "N 3 MAFLLN 1 1", "N 3 CPM 1 L S",
    "N 3 DISS 1 1 1 2 FALSE FALSE FALSE FALSE 1", "N 3 DISSIMLINE 1 1 2 FALSE FALSE 0 0", "N 3 DISSVEC 1 1 1 1",
    "N 3 NORM12 1 1", "N 3 GEODES 1", "N 3 RINGS3 1 1 1", "N 3 RINGS4 1 1 1", "N 3 BIC 1 1", "N 1 CORE2MOVER 1 1 1",
    "N 1 DIAMETER 1", "N 1 TRIADS 1 1", "N 1 INFONET 1 0 0", "N 1 INFONET2 1 0 0", "N 1 INFOMULNET 1",
    "N 1 NETINDICES 1", "N 1 INFOLINES 1 1 2",
    // Dissimilarities are above; partitions: files, names, balance, constrained clustering.
    "C 4 RDC \"@/a.clu\"", "C 1 WC \"@/o.clu\"", "C 1 WDEFL [1-3] \"@/o.txt\" (6)",
    "C 1 WTABCLUVEC \"@/o.txt\" 0 0 2", "C 1 DC", "C 1 DC1", "C 1 PUT 2 3", "C 1 CLUNAME mine",
    "C 4 BALANCE 1 1 5 0.500 0 1 1 1.000", "C 4 BALANCE2M 1 1 5 0.500 0 1 1 1.000",
    "C 4 BALANCE1M 1 1 5 0.500 0 1 1 1.000", "C 4 BALANCE1P 1 1 5 0.500 0 1 1 1.000", "C 4 RELCONSTRAINT 1 1 1",
    "C 4 CRCTHRES 1 1 0.500", "C 4 CRCNUM 1 2",
    // Partitions computed from networks.
    "C 4 DEGC 1 2 (6)", "C 4 CORE 1 2 (6)", "C 4 NAMEC 1 (6)", "C 4 SHAPEC 1 (6)", "C 4 TWOMODEC 1 (6)",
    "C 4 COMP 1 [1] [1] (6)", "C 4 COMPPER 1 1 (6)", "C 4 INFLDOM 1 0 1 (6)", "C 4 CORE2M 1 1 1 (6)",
    "C 4 CORE2MS 1 1.000 1.000 (6)", "C 4 VALCORES 1 0.000 1.000 MAX 2 (6)", "C 4 DEP 1 (6)", "C 4 GENLAYER 1 (6)",
    "C 4 GENERATION 1 (6)", "C 4 HUBSAUTH 1 2 2 (6)", "C 4 IMPVERT 1 2 2 (6)", "C 4 BOWTIE 1 (6)",
    "C 4 ISLANDSLW1 1 1 6 2 (6)", "C 4 ISLANDSLW2 1 1 6 2 (6)", "C 4 DEGCOL 1 1 1 2 (6)", "C 4 COLORN 1 1 (6)",
    "C 4 COLORE 1 1 1 (6)", "C 4 VALCORET 1 1 MAX 2 (6)", "C 4 NEIG 1 1 0 2 (6)", "C 4 NEIS 1 1 0 2 (6)",
    "C 4 GREEDY 1 1 2 2 (6)", "C 4 INFLUENCE 1 1 2 (6)", "C 4 PCLIQUES 1 1 0.500 (6)", "C 4 REFINE 1 1 1 (6)",
    "C 4 REFLAY 1 1 (6)", "C 4 LEADERC 1 1 (6)", "C 4 PETRI 1 1 (6)", "C 4 BROKERAGE 1 1 (6)",
    "C 4 DIFFUS 1 1 1 (6)", "C 4 ISLANDSVW1 1 1 1 6 (6)", "C 4 ISLANDSVW2 1 1 1 6 (6)",
    "C 2 FRAGSL 1 2 1 2 FALSE FALSE FALSE FALSE FALSE FALSE 0 FALSE FALSE",
    "C 2 FRAGNSL 1 2 1 2 FALSE FALSE FALSE FALSE FALSE FALSE 0 FALSE FALSE",
    "C 1 FRAGSNL 1 2 FALSE FALSE FALSE FALSE FALSE FALSE 0 FALSE FALSE",
    "C 1 FRAGNSNL 1 2 FALSE FALSE FALSE FALSE FALSE FALSE 0 FALSE FALSE",
    // Operations on partitions and generated partitions.
    "C 4 DEFAULTVERTPART 1 P (6)", "C 4 NULLC N (6)", "C 4 CONSTANTC 2 N (6)", "C 4 RANDOMC 2 6 (6)",
    "C 4 RANDOMC2M 3 3 2 2 (6)", "C 4 MPAR 1 6 (6)", "C 4 BIN 1 [1-2] (6)", "C 4 FUSECL 1 9 [1-2] (6)",
    "C 4 CAN 1 0 (6)", "C 4 CANDECR 1 (6)", "C 1 INFPAR 1 (6)", "C 1 INFPARVEC 1 1 (6)",
    "C 1 INFOCLU1 1 1 1 3 1", "C 1 INFOCLU2 1 1 3 1", "C 4 BINCLS 1 1 (6)", "C 4 REORPART 1 1 (6)",
    "C 4 FUNCCOMPPARTPERM 1 1 (6)", "C 4 FUNCCOMPPERMPART 1 1 (6)", "C 4 HIEPAR 1 (6)", "C 4 MAKEVECPAR 1 [1,2] (6)",
    "C 4 MAKEVECPARSTEP 1 0.000 1.000 (6)", "C 4 MAKETRUNCPAR 1 (6)", "C 4 MAKEPERMPAR 1 2 (6)",
    "C 4 EXTP 1 2 [1] (3)", "C 4 ADDP 1 2 (6)", "C 4 MINP 1 2 (6)", "C 4 MAXP 1 2 (6)", "C 4 INTERSECTP 1 2 (6)",
    "C 4 COVERWITHP 1 2 1 (6)", "C 4 MERGEP 1 2 3 (6)", "C 4 FUSEP 1 2 (6)", "C 3 EXPPEXT 1 2 3 [1] (6)",
    "C 4 EXPP 1 2 1 (6)", "C 1 INFO2CLU1 1 2", "C 1 INFO2CLU2 1 2", "C 4 FUNCCOMPPARTPART 1 2 (6)",
    "C 4 FUNCCOMPPERMPERM 1 1 (6)",
    // Permutations.
    "P 2 RDP \"@/p.per\"", "P 1 WP \"@/o.per\"", "P 1 DP", "P 1 DP1", "P 1 PUT 1 2", "P 1 PERNAME mine",
    "P 2 MPER 1 (6)", "P 2 IDPERM 6", "P 2 RNDP 6", "P 2 RNDP2M 3 6", "P 2 INVPERM 1 (6)", "P 2 MIRRORPERM 1 (6)",
    "P 2 RENUM 1 1 1 (6)", "P 2 RENUMW 1 1 1 (6)", "P 2 NUMB 1 1 1 (6)", "P 2 NUMBCD 1 (6)", "P 2 RCM 1 1 (6)",
    "P 2 SERIAT2M 1 1 2 (6)", "P 2 CLUMPING2M 1 1 (6)", "P 2 SERIAT1M 1 1 2 (6)", "P 2 CLUMPING1M 1 1 (6)",
    "P 2 MAKEVECPERM 1 (6)", "P 2 TSP 1 1 2 0 0 0 0 (6)", "P 2 FUNCCOMPPERMPERM 1 1 (6)", "P 2 HIEPERM 1 (6)",
    "P 2 FUSEPERM 1 1 (6)",
    // Drawing: line edits, layouts, exports.
    "E 1 ADDE [1,2] (6)", "E 1 ADDA [1,2] (6)", "E 1 DELE [2,5,1,1.0000] (6)", "E 1 DELA [1,2,1,1.0000] (6)",
    "E 1 CHVALA [1,2,1 1 2] (6)", "E 1 CHVALE [2,5,1 1 2] (6)", "E 1 CHRNUMA [1,2,1 1 2] (6)",
    "E 1 CHRNUME [2,5,1 1 2] (6)", "E 1 FRUCHT 0", "E 1 FRUCHT3D 0", "E 1 KAMADA 0", "E 1 KAMADACOMP 0",
    "E 1 BITMAP 0 0 0 0 0 \"@/o.bmp\"", "E 1 DRAW 0 0 0 0 0", "E 1 VRML 0 0 0 \"@/o.wrl\" 1.000 1.000",
    "E 1 X3D 0 0 0 0 0 \"@/o.x3d\" 1.000 1.000", "E 1 MDLMOL 0 0 0 \"@/o.mol\" 1.000",
    "E 1 MAGE 0 0 0 \"@/o.kin\" 1 1.000 0 0", "E 1 EPS 1 0 0 0 0 \"@/o.eps\"",
    "E 1 SVG 1 0 0 0 0 \"@/o.svg\" 1 0", "E 1 LAYERSRY 1", "E 1 LAYERSNZ 1", "E 1 CIRCULAR", "E 1 RANDOMCIRCULAR",
    "E 1 PERMUTCIRCULAR 1", "E 1 PARTCIRCULAR 1", "E 1 NORMLAYOUT2", "E 1 NORMLAYOUT1", "E 1 EIGEN 1 2 3 N 0",
    "E 1 RESIZELAYOUT 1.000 1.000 1.000", "E 1 TRANSLATELAYOUT 0.100 0.100 0.000", "E 1 REFLECTYAXIS",
    "E 1 ROTATELAYOUT 30.000", "E 1 ROT3D 1.000 0.000 0.000 30 1.000", "E 1 TILE",
    // Vectors.
    "V 3 RDV \"@/v.vec\"", "V 1 WV \"@/o.vec\" 0", "V 1 DV", "V 1 DV1", "V 1 PUT 2 1.5", "V 1 VECNAME mine",
    "V 1 WTABCLUVEC \"@/o.txt\" 0 0 2", "V 1 WRITESPSSVECPAR /bin/false", "V 1 INFOVEC1 1 1 0 1",
    "V 1 INFOVEC2 1 0 1", "V 1 INFO2VEC 1 2", "V 3 VECSUM 1 1 2 0", "V 3 VECMIN 1 1 2 0", "V 3 VECMAX 1 1 2 0",
    "V 3 LINESUM 1 2", "V 3 LINEMIN 1 2", "V 3 LINEMAX 1 2", "V 3 BETWEEN 1", "V 3 CLOSE 1 2", "V 3 GETLOOPS 1",
    "V 3 GETCOORD 1 1", "V 3 GETALLCOORD 1 0", "V 3 CENTERS 1 1 1", "V 3 CITSPC 1 0 0", "V 3 CITSPLC 1 0 0",
    "V 3 CITSPNP 1 0 0", "V 3 NETVEC 1 1 2", "V 3 HARMFUNC 1 1 1 1 2 0 0", "V 3 NEIS 1 1 0 2",
    "V 3 DISTRDISTCLS 1 1", "V 3 DISTRDISTALL 1", "V 3 STRHOLES 1", "V 3 CLUSTCOEFF 1", "V 3 CLUSTC2 1",
    "V 3 GENETIC 1 1", "V 3 PCORE 1 1", "V 3 CORE2MBORDER 1", "V 3 MUL1VEC 1 by 2.000", "V 3 ADDCONSTVEC 1 2.000",
    "V 3 POWER1VEC 1 to 2.000", "V 3 ABS1VEC 1", "V 3 INV1VEC 1", "V 3 EXP1VEC 1", "V 3 LN1VEC 1",
    "V 3 SQRT1VEC 1", "V 3 TRUNC1VEC 1", "V 3 NORSUM1VEC 1", "V 3 NORMAX1VEC 1", "V 3 STAND1VEC 1",
    "V 3 REORVECT 1 1", "V 3 EXTV 1 1 [1] (2)", "V 3 SHRV 1 1 [0,1] (3)", "V 3 MVEC 1", "V 3 MAKEPERMVEC 1",
    "V 3 FUNCCOMPPARTVECT 1 1", "V 3 FUNCCOMPPERMVECT 1 1", "V 3 ADDV 1 2", "V 3 SUBV 1 2", "V 3 MULV 1 2",
    "V 3 DIVV 1 2", "V 3 MINV 1 2", "V 3 MAXV 1 2", "V 3 FUSEV 1 2", "V 3 LINREG 1 2", "V 3 CARTPOLN 1 2",
    "V 3 POLCARTN 1 2", "V 3 IDVEC 6", "V 3 CONSTANTVEC 2.000 6",
};

}  // namespace tulvo::testing
