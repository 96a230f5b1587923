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
  Double:           x?=1,5
  Double:           x?=2
  Goto:             Begin
  Wait:             1
Label:              Tail
  Pause:            
Program:            Press start Elsewhere, 5
  Pause:            
Program:            Other start Begin, 5
  --:               None of these is a finding
  Goto:             1
  Pause:            Cut
  Goto:             Begin in Cut
  Calc:             p x? + 1
  Pause:            
  Double:           y?=0
