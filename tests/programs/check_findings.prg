  --:               Each mistake that sheetline-run --check finds, once
Program:            Cut start Begin, 5
Label:              Begin
  IfTrueGoto:       Nowhere
  IfFalseGoto:      
  Call:             Press in Ghost
  Call:             Begin in Press
  Start:            Ghost
  Calc:             p missing? + 1
  Calc:             p FormCreasing.ParamCreasingCounter + 1
  CondAInpOn:       7 Glue on
  Post:             99 Nobody;0;0
  CalcVParam:       p FormCreasing.ParamNoSuch + 1.0000
  VParamCond:       p .Nothing > 1.0000
  Double:           x?=1,5
  Double:           x?=2
  DoAOutOn:         48
  Wiat:             Pop
garbage without a colon

# a note, the writer's own
  Goto:             Begin
  Wait:             1
Label:              Tail
  Pause:            
Program:            Press start Elsewhere, 5
  Double:           z?=1
  Double:           x?=3
  Pause:            
Program:            Other start Begin, 5
  --:               None of these is a finding
  Goto:             1
  Pause:            Cut
  Goto:             Begin in Cut
  VParamCond:       p FormCreasing.ParamCreasings > 1.0000
  CalcVParam:       p .Counter1 + 1.0000
  Pause:            
  Calc:             p x? + 1
  Double:           y?=0
  Double:           z?=1
