COMMENT   ########################################
COMMENT   #   SPSS called from Tulvo             #
COMMENT   #   Tulvo: analysis of large networks  #
COMMENT   #   by the Tulvo developers            #
COMMENT   #   free software for network analysis #
COMMENT   ########################################

MATRIX DATA VARIABLES=
 v1
 v2
 v3
 /FORMAT=FULL /CONTENTS=MAT.
BEGIN DATA
0
1
0
0
0
0.5000000
0
0.5000000
0
END DATA.
FORMATS
 v1
 v2
 v3
 (F20.2).
VARIABLE LABELS
 v1 "Ann Lee"
 v2 "Bob"
 v3 "Cy"
.
