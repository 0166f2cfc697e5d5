MSG hello &#38; welcome
WAIT
DRAWWINDOW OFF
EMPTYREPORT
Msg after the empty report
Wait
MSG never
