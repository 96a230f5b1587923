# run: --params --until-post CutIsUp --for 5000
  --:               Relative jumps, and the condition flag read by the conditional jumps.
Program:            Main start Begin, 10
Label:              Begin
  Goto:             2                                        # skips the next line
  Calc:             p skipped? + 1
  Calc:             p i? + 1
  ParamCond:        p i? < 3                                 # only sets the flag: an IfTrueGoto follows
  IfTrueGoto:       -2
Label:              AfterLoop
  Calc:             p zero? = 0                              # a result of 0 clears the flag
  IfFalseGoto:      Flagged
  Post:             2 CutIsNotUp;0;0
Label:              Flagged
  Post:             1 CutDone;0;0
  Goto:             Begin  in  Nobody                        # no such program: goes on
  Post:             3 CutIsUp;0;0
  Double:           skipped?=0
  Double:           i?=0
  Double:           zero?=5
