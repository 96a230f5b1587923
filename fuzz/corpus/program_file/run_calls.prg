# run: --params --until-post CutIsUp --for 5000
  --:               Calls return to the line after them; a second Repeat with nothing to return to restarts.
Program:            Main start Begin, 10
Label:              Begin
  Call:             Sub
  Post:             1 CutDone;1;0
  Call:             Sub                                      # the return position is pushed again
  Post:             1 CutDone;2;0
  Calc:             p restarts? + 1
  ParamCond:        p restarts? >= 2
  IfTrueGoto:       Done
  Repeat:           # return stack empty: start again at Begin
Label:              Done
  Post:             3 CutIsUp;0;0
  Pause:            
Label:              Sub
  Calc:             p n? + 1
  Repeat:           
  Double:           n?=0
  Double:           restarts?=0
